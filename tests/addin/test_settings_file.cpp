// The add-in on a settings file at the machine's edges: a disk that fails every write, several
// hosts on one file, a file with a damaged line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "addin/connect.h"
#include "addin/error_dialog.h"
#include "core/languages.h"
#include "core/registry.h"
#include "core/usage_counters.h"
#include "tests/core/core_fixture.h"
#include "tests/support/fault_fs.h"

namespace {

using test_support::FaultyFileSystem;
using test_support::FsCall;

host::IRibbonControl control(int n) { return {"vn_" + std::to_string(n), ""}; }

// The add-in connected to a ribbon host, its settings in a file of the test's folder.
class SettingsFile : public testing_core::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        path = root + "config/registry.reg";
        startHost("14.0");
    }
    void TearDown() override {
        if (connected) addIn.OnDisconnection(0);
        platform::useRegistryStore(registry.get());
        plorin::currentLanguages() = {0, 0, 0};
        CoreFixture::TearDown();
    }
    void useFile() {
        file = platform::makeFileRegistry(path);
        platform::useRegistryStore(file.get());
    }
    void connect() {
        addIn.OnConnection(*app, 0, nullptr);
        connected = true;
    }
    void disconnect() {
        addIn.OnDisconnection(0);
        connected = false;
    }

    std::string path;
    std::unique_ptr<platform::RegistryStore> file;
    plorin::Connect addIn;
    bool connected = false;
};

// ---- A disk that fails every write -------------------------------------------------------------

struct RefusingDisk {
    const char* name;
    int error;
    const char* says;  // "{file}" and "{folder}" stand for the settings file and its folder
};

class CountsOnARefusingDisk : public SettingsFile, public ::testing::WithParamInterface<RefusingDisk> {};

TEST_P(CountsOnARefusingDisk, ShowOneErrorBoxAndNoMore) {
    useFile();
    connect();
    const plorin::ErrorSink before = plorin::installErrorDialog();
    FaultyFileSystem refusing(test_support::failCall(FsCall::writeAll, 1, true, GetParam().error));
    test_support::UsingFileSystem failing(refusing);
    // Each error box is closed at once; should they keep coming, the disk mends after ten so
    // that the test ends.
    std::vector<std::string> boxes;
    driver.onUnscriptedForm = [&](platform::Form& f) {
        boxes.push_back(dynamic_cast<plorin::ErrForm&>(f).errDescription.Caption);
        if (boxes.size() == 10) refusing.arm({});
    };

    addIn.onAction(control(1031));
    disconnect();
    ASSERT_EQ(boxes.size(), 1u);
    std::string says = GetParam().says;
    for (const auto& [mark, path] : {std::pair<std::string, std::string>{"{file}", path},
                                     {"{folder}", std::filesystem::path(path).parent_path().string()}})
        if (const auto at = says.find(mark); at != std::string::npos) says.replace(at, mark.size(), path);
    EXPECT_EQ(boxes[0].rfind("Globals, setRegistry - Failed to set registry value Key: ", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("',Key: 'statsEfficiencyTools' - " + says + "("), std::string::npos) << boxes[0];

    // Counted again in the next connection, whose first failure is told once again; the
    // user's own settings still say each failure.
    connect();
    addIn.onAction(control(1031));
    plorin::flushUsageCounters();
    plorin::flushUsageCounters();
    EXPECT_EQ(boxes.size(), 2u);
    plorin::setRegistry("languages", "1031", "");
    plorin::setRegistry("languages", "1031", "");
    EXPECT_EQ(boxes.size(), 4u);

    // The raises were kept: written once the disk takes them.
    refusing.arm({});
    plorin::flushUsageCounters();
    EXPECT_EQ(plorin::getRegistry("statsEfficiencyTools", "", "(missing)"), "2");
    plorin::setErrorSink(before);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFile, CountsOnARefusingDisk,
    ::testing::Values(RefusingDisk{"DiskFull", ENOSPC, "The disk is full: {file} could not be written."},
                      RefusingDisk{"FolderNotWritable", EACCES, "The folder {folder} cannot be written."},
                      RefusingDisk{"ReadOnlyDisk", EROFS, "The folder {folder} is on a disk that cannot be written."}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder in the settings file's place: nothing can be read or written. The user hears of the
// file once, of a failed write once each, and the add-in works on its defaults.
TEST_F(SettingsFile, AFolderInTheFilesPlaceIsToldOnceAndTheDefaultsServe) {
    std::filesystem::create_directories(path);
    useFile();
    const plorin::ErrorSink before = plorin::installErrorDialog();
    std::vector<std::string> boxes;
    driver.onUnscriptedForm = [&](platform::Form& f) {
        boxes.push_back(dynamic_cast<plorin::ErrForm&>(f).errDescription.Caption);
    };
    connect();
    for (int i = 0; i < 5; ++i) addIn.onAction(control(1032));
    EXPECT_EQ(plorin::currentLanguages()[0], 1033);  // the default languages
    disconnect();

    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("Cannot read the registry file " + path), std::string::npos) << boxes[0];
    std::size_t reads = 0;
    for (const std::string& box : boxes) {
        reads += box.find("Globals, getRegistry") != std::string::npos;
        if (box.find("Failed to set registry value") != std::string::npos) {
            EXPECT_NE(box.find("A folder is in the place of the settings file " + path), std::string::npos) << box;
        }
    }
    EXPECT_EQ(reads, 1u);
    EXPECT_LE(boxes.size(), 3u);  // the read, the survey's date, the counts
    EXPECT_TRUE(std::filesystem::is_directory(path));
    plorin::setErrorSink(before);
}

// ---- Several hosts on one settings file --------------------------------------------------------

TEST_F(SettingsFile, CountsOfTwoHostsAddUpExactly) {
    constexpr int kEach = 1000;
    std::vector<pid_t> hosts;
    for (int h = 0; h < 2; ++h) {
        const pid_t pid = fork();
        if (pid == 0) {
            useFile();
            for (int i = 0; i < kEach; ++i) {
                plorin::raiseUsageCounter("statsMyElements");
                plorin::flushUsageCounters();
            }
            _exit(plorin::reportedErrors().empty() ? 0 : 1);
        }
        hosts.push_back(pid);
    }
    for (pid_t pid : hosts) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    useFile();
    EXPECT_EQ(plorin::getRegistry("statsMyElements", "", "(missing)"), std::to_string(2 * kEach));
}

// ---- A damaged line ----------------------------------------------------------------------------

TEST_F(SettingsFile, OneBadLineAmongFiftyKeepsTheOtherFortyNineAndSaysSoOnce) {
    std::ostringstream text;
    text << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\" << plorin::kSettingsKey << "]\n";
    text << "\"languages\"=\"1031;1033\"\n";
    for (int i = 1; i < 50; ++i)
        text << (i == 25 ? "\"value25\"=\"without its closing quote\n"
                         : "\"value" + std::to_string(i) + "\"=\"" + std::to_string(i) + "\"\n");
    writeFile(path, text.str());
    useFile();
    std::vector<platform::MessageBoxCall> told;
    driver.onUnansweredMessage = [&](const platform::MessageBoxCall& m) {
        told.push_back(m);
        return platform::vbOK;
    };

    connect();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].text.find("The settings file " + path + " was damaged"), std::string::npos) << told[0].text;
    EXPECT_NE(told[0].text.find("1 line could not be read (line 29: bad text value)"), std::string::npos)
        << told[0].text;
    EXPECT_NE(told[0].text.find("All other settings were kept."), std::string::npos) << told[0].text;
    EXPECT_NE(told[0].text.find("The damaged file was kept as " + path + ".corrupt-"), std::string::npos)
        << told[0].text;
    EXPECT_EQ(plorin::currentLanguages()[0], 1031);
    EXPECT_EQ(plorin::currentLanguages()[1], 1033);
    for (int i = 1; i < 50; ++i)
        EXPECT_EQ(plorin::getRegistry("value" + std::to_string(i), "", "(missing)"),
                  i == 25 ? "(missing)" : std::to_string(i));

    disconnect();
    useFile();  // the next start of the host
    connect();
    EXPECT_EQ(told.size(), 1u);
}

}  // namespace
