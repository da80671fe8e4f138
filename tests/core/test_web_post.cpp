// The web routines against the loopback server: what goes on the wire, what comes back.
#include <gtest/gtest.h>

#include "core/config.h"
#include "core/errors.h"
#include "core/registry.h"
#include "core/web_post.h"
#include "loopback/http_server.h"
#include "platform/services.h"

namespace {

using loopback::HttpTestServer;
using plorin::HttpPost;
using Reply = HttpTestServer::Reply;

std::string text(const plorin::HttpBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class Wininet : public ::testing::Test {
protected:
    void SetUp() override { plorin::reportedErrors().clear(); }
    void TearDown() override { plorin::setHttpTimeouts({}); }

    plorin::HttpBytes post(const std::string& url, const std::string& body = "a=1") {
        return HttpPost(url, body, 0, 80, "", "");
    }
    HttpTestServer::Request onlyRequest() {
        const auto all = server.requests();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? HttpTestServer::Request{} : all.front();
    }

    HttpTestServer server;
};

TEST(URLEncode, KeepsOnlyLettersAndDigitsAndWritesEveryOtherByteInUpperCaseHex) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09", "AZaz09"},
        {"a b", "a%20b"},
        {"\n", "%0A"},
        {std::string(1, '\0'), "%00"},
        {"11.0", "11%2E0"},
        {"-_.~+&=%", "%2D%5F%2E%7E%2B%26%3D%25"},
        {"Grüße", "Gr%C3%BC%C3%9Fe"},  // the text's bytes, each on its own
        {"\xff", "%FF"},
    };
    for (const auto& [plain, encoded] : cases) EXPECT_EQ(plorin::URLEncode(plain), encoded) << plain;
}

TEST_F(Wininet, UrlsAreTrimmedTheSchemeDroppedAndAMissingPathIsTheRoot) {
    const std::string host = server.hostPort();
    const std::pair<std::string, std::string> cases[] = {
        {"  http://" + host + "/errorreport.php  ", "/errorreport.php"},
        {"HTTP://" + host + "/a/b.php?x=1", "/a/b.php?x=1"},
        {"hTtP://" + host, "/"},
        {host + "/survey.php", "/survey.php"},
    };
    for (const auto& [url, target] : cases) {
        server.queue(Reply::text("ok"));
        EXPECT_EQ(text(post(url)), "ok") << url;
        const auto sent = server.requests();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().target, target) << url;
    }
}

TEST_F(Wininet, PostGoesOutAsHttp10WithTheBrowserHeadersAndTheBodyBytes) {
    const std::string body = "description=x%20y&report=%C3%A4";
    post("http://" + server.hostPort() + "/errorreport.php", body);
    const auto sent = onlyRequest();
    EXPECT_EQ(sent.requestLine, "POST /errorreport.php HTTP/1.0");
    EXPECT_EQ(sent.header("Host"), server.hostPort());
    EXPECT_EQ(sent.header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)");
    EXPECT_EQ(sent.header("Accept"),
              "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
              "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*");
    EXPECT_EQ(sent.header("Accept-Language"), "de");
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.header("UA-CPU"), "x86");
    EXPECT_EQ(sent.header("Connection"), "Keep-Alive");
    EXPECT_NE(sent.header("Accept-Encoding").find("gzip"), std::string::npos);
    for (const char* name : {"Accept", "Content-Type", "User-Agent", "Connection", "Accept-Encoding"})
        EXPECT_EQ(sent.headerCount(name), 1u) << name;
    for (const auto& [name, value] : sent.headers)  // the agent is no header line of its own
        EXPECT_EQ(name.find("Mozilla"), std::string::npos) << name << ": " << value;
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(sent.body, body);
    // The whole header block arrived: the body follows the one blank line.
    EXPECT_EQ(sent.raw.substr(sent.raw.size() - body.size() - 4), "\r\n\r\n" + body);
}

TEST_F(Wininet, ReplyBytesComeBackExactlyWhateverTheStatus) {
    const std::string binary("\x00\x01 zero\r\n\xff", 10);
    server.queue(Reply::text(binary));
    EXPECT_EQ(text(post("http://" + server.hostPort() + "/")), binary);
    server.queue(Reply::text("server fault", 500));
    EXPECT_EQ(text(post("http://" + server.hostPort() + "/")), "server fault");
}

TEST_F(Wininet, AGzipReplyIsHandedBackDecoded) {
    server.queue(Reply::gzipped("0"));
    EXPECT_EQ(text(post("http://" + server.hostPort() + "/errorreport.php")), "0");
}

TEST_F(Wininet, AReplyFarLongerThanAFormsAnswerIsRefused) {
    server.queue(Reply::text(std::string(64 * 1024, 'x')));
    EXPECT_EQ(post("http://" + server.hostPort() + "/").size(), 64u * 1024);
    server.queue(Reply::text(std::string(64 * 1024 + 1, 'x')));
    EXPECT_TRUE(post("http://" + server.hostPort() + "/").empty());
    server.queue(Reply::gzipped(std::string(1 << 20, '0')));  // a few KiB on the wire
    EXPECT_TRUE(post("http://" + server.hostPort() + "/").empty());
}

TEST_F(Wininet, FailuresComeBackAsAnEmptyReplyWithoutAReport) {
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(HttpTestServer::unusedPort()) + "/x.php";
    EXPECT_TRUE(post(unreachable).empty());
    server.queue(Reply::hangUp());
    EXPECT_TRUE(post("http://" + server.hostPort() + "/").empty());
    EXPECT_TRUE(post("http://").empty());
    EXPECT_TRUE(post("").empty());
    EXPECT_TRUE(plorin::reportedErrors().empty());
}

TEST_F(Wininet, ASlowServerRunsIntoTheTimeOutAndGivesAnEmptyReply) {
    plorin::setHttpTimeouts({1000, 300});
    server.queue(Reply::slow(20000, "too late"));
    EXPECT_TRUE(post("http://" + server.hostPort() + "/").empty());
    EXPECT_TRUE(plorin::reportedErrors().empty());
}

TEST_F(Wininet, EveryPostHasItsOwnTimeOutsByDefault) {
    const auto request = plorin::httpPostRequest("http://127.0.0.1:1/", "", 0, 80, "", "");
    EXPECT_TRUE(request.connectTimeoutMs > 0 && request.connectTimeoutMs <= 10000);
    EXPECT_TRUE(request.totalTimeoutMs >= 10000 && request.totalTimeoutMs <= 60000);
}

TEST_F(Wininet, APortInTheUrlWinsAndAUserIsSentAsBasicAuthorization) {
    server.queue(Reply::text("ok"));
    // Port 1 would be refused: the port written in the host is the one used.
    EXPECT_EQ(text(HttpPost("http://" + server.hostPort() + "/", "", 0, 1, "Aladdin", "open sesame")), "ok");
    EXPECT_EQ(onlyRequest().header("Authorization"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}

TEST(AddHttpHeader, SplitsLinesReplacesSameNamesAndDropsLinesWithoutAName) {
    platform::HttpRequest request;
    plorin::addHttpHeader(request, "Accept: */*\r\nX-One: 1\r\n");
    plorin::addHttpHeader(request, "accept: text/plain");
    plorin::addHttpHeader(request, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)");
    plorin::addHttpHeader(request, "\r\n: nameless\r\nX-Two: 2");
    EXPECT_EQ(request.headers, (std::vector<std::string>{"accept: text/plain", "X-One: 1", "X-Two: 2"}));
}

}  // namespace

namespace {

class WebAddress : public ::testing::Test {
protected:
    void SetUp() override {
        registry = platform::makeMemoryRegistry();
        platform::Services own;
        own.registry = registry.get();
        services.emplace(std::move(own));
    }
    void TearDown() override { services.reset(); }
    std::unique_ptr<platform::RegistryStore> registry;
    std::optional<platform::ScopedServices> services;
};

TEST_F(WebAddress, TheSchemeOfTheSettingDecidesBetweenPlainAndSecureRequests) {
    const std::pair<std::string, std::string> cases[] = {
        {"www.example.org", "http://www.example.org"},
        {" 127.0.0.1:8080 ", "http://127.0.0.1:8080"},
        {"HTTPS://secure.example.org:8443/", "https://secure.example.org:8443"},
        {"http://plain.example.org", "http://plain.example.org"},
        {"   ", std::string("https://") + plorin::kDefaultWebHost},
        {"http://", std::string("https://") + plorin::kDefaultWebHost},
        {std::string("http://") + plorin::kDefaultWebHost, std::string("https://") + plorin::kDefaultWebHost},
        {"https://", std::string("https://") + plorin::kDefaultWebHost},
    };
    for (const auto& [setting, address] : cases) {
        plorin::setRegistry("webHost", setting, "");
        EXPECT_EQ(plorin::webAddress(), address) << setting;
    }
}

TEST_F(Wininet, ASecureAddressIsNeverAnsweredByAServerWithoutACertificate) {
    server.queue(Reply::text("plain"));
    plorin::setHttpTimeouts({500, 500});
    EXPECT_TRUE(post("https://" + server.hostPort() + "/autoupdate.php").empty());
    const auto request = plorin::httpPostRequest("https://example.org/x", "", 0, 80, "", "");
    EXPECT_TRUE(request.https);
    EXPECT_EQ(request.port, 443);
}

}  // namespace

namespace {

TEST_F(Wininet, ADownloadIsKeptOnlyWhenItIsWholeSoundAndWithinItsLimit) {
    const std::string body(5000, 'p');
    Reply cutShort = Reply::text(body);
    cutShort.announcedLength = 6000;
    Reply unannounced = Reply::verbatim("HTTP/1.0 200 OK\r\n\r\n" + body);
    struct Case {
        const char* name;
        Reply reply;
        std::uint64_t limit;
        plorin::DownloadOutcome outcome;
    };
    const Case cases[] = {
        {"whole", Reply::text(body), 5000, plorin::DownloadOutcome::complete},
        {"larger than the limit", Reply::text(body), 4999, plorin::DownloadOutcome::failed},
        {"cut short", cutShort, 10000, plorin::DownloadOutcome::failed},
        {"no length", unannounced, 10000, plorin::DownloadOutcome::failed},
        {"empty", Reply::text(""), 10000, plorin::DownloadOutcome::failed},
        {"status 404", Reply::text(body, 404), 10000, plorin::DownloadOutcome::failed},
    };
    for (const auto& c : cases) {
        server.queue(c.reply);
        std::string into;
        std::uint64_t lastReceived = 0, lastLength = 0;
        const auto outcome = plorin::HttpDownload(
            "http://" + server.hostPort() + "/p", c.limit,
            [&](std::uint64_t received, std::uint64_t length) {
                lastReceived = received;
                lastLength = length;
                return true;
            },
            into);
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(into.size(), c.outcome == plorin::DownloadOutcome::complete ? body.size() : 0u) << c.name;
        if (c.outcome == plorin::DownloadOutcome::complete) {
            EXPECT_EQ(lastReceived, 5000u);
            EXPECT_EQ(lastLength, 5000u);
        }
    }

    server.queue(Reply::text(body));
    std::string into;
    EXPECT_EQ(
        plorin::HttpDownload(
            "http://" + server.hostPort() + "/p", 10000, [](std::uint64_t, std::uint64_t) { return false; }, into),
        plorin::DownloadOutcome::cancelled);
    EXPECT_TRUE(into.empty());
    EXPECT_TRUE(plorin::reportedErrors().empty());
}

}  // namespace
