// The scenario commands that drive the world around the add-ins: the sandbox the installation
// runs from, the settings, the day and the time, the loopback servers and the mail program.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/digest.h"
#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/ui_timers.h"
#include "sim/simulator_state.h"

namespace sim {
namespace {

// A file's text in a scenario: \n is a line feed, \r a carriage return, \t a tab, \\ a backslash.
std::string fileText(const std::string& raw) {
    return unescaped(raw, [](char c) { return c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c; });
}

void changeEnvironment(Impl& sim, const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    sim.savedEnvironment.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
}

// Copies the installation into a temporary folder and runs from there, so that what a
// scenario writes into it (My Elements, thumbnails) goes when the simulator ends.
void useSandbox(Impl& sim) {
    if (sim.app) throw std::runtime_error("'sandbox' must come before the host starts");
    if (!sim.sandbox.empty()) return;
    // Beside the installation, not in the temporary folder: the add-in warns about
    // presentations saved there.
    std::filesystem::path install(sim.options.installFolder);
    if (!install.has_filename()) install = install.parent_path();  // a trailing "/"
    std::string pattern = (install.parent_path() / "varnotel-sandbox-XXXXXX").string();
    const char* dir = mkdtemp(pattern.data());
    if (!dir) throw std::runtime_error("cannot make a folder beside " + install.string());
    sim.sandbox = dir;
    std::filesystem::copy(sim.options.installFolder, sim.sandbox, std::filesystem::copy_options::recursive);
    sim.options.installFolder = sim.sandbox;
    // The copy may itself lie below the system's temporary folder (a build in /tmp), so the
    // host session gets a temporary folder of its own that holds no installation.
    const std::string temp = sim.sandbox + "/temp";
    std::filesystem::create_directories(temp);
    changeEnvironment(sim, "TMPDIR", temp);
    // The mail program hands its messages to a recording stand-in for the desktop's mail
    // hand-over (which refuses them with the status in "xdg-email.status" beside it, as
    // `mailclient none` writes), shows its message boxes through recording stand-ins for
    // the desktop's dialog and notification tools, and keeps its staged copies in the
    // sandbox.
    std::filesystem::create_directories(sim.sandbox + "/bin");
    std::filesystem::create_directories(sim.sandbox + "/mail");
    const auto recorder = [&](const std::string& program, const std::string& kind, const std::string& refusal) {
        const std::string path = sim.sandbox + "/bin/" + program;
        std::ofstream(path) << "#!/bin/sh\n"
                               "# Records the arguments, each ended by a NUL, as one "
                            << kind << ".\n"
                            << refusal
                            << "f=\"$(dirname \"$0\")/../mail/$$\"\n"
                               "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$f.part\" && mv \"$f.part\" \"$f."
                            << kind << "\"\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    };
    recorder("xdg-email", "sent", "[ -f \"$0.status\" ] && exit \"$(cat \"$0.status\")\"\n");
    recorder("zenity", "box", "");
    recorder("notify-send", "box", "");
    const char* path = std::getenv("PATH");
    changeEnvironment(sim, "PATH", sim.sandbox + "/bin" + (path ? std::string(":") + path : std::string()));
    changeEnvironment(sim, "XDG_CACHE_HOME", sim.sandbox + "/cache");
    sim.driver.sandbox = sim.sandbox;
    sim.out << "  running from a copy of the installation\n";
}

// A message box of the mail program, from the arguments of the dialog tool ("--title=",
// "--text=") or of the notification tool (title and text last).
void printMailProgramBox(Impl& sim, const std::vector<std::string>& args) {
    std::string title, text;
    for (const auto& a : args) {
        if (a.rfind("--title=", 0) == 0) title = a.substr(8);
        if (a.rfind("--text=", 0) == 0) text = a.substr(7);
    }
    if (title.empty() && args.size() >= 2) {
        title = args[args.size() - 2];
        text = args.back();
    }
    sim.out << "    [message box of the mail program] " << title << "\n";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) sim.out << "      | " << line << "\n";
}

// The messages the recording mail hand-over received and the message boxes the mail
// program showed, oldest first; waits up to ten seconds for `expected` of them together,
// since the add-in does not wait for the mail program.
void printMails(Impl& sim, std::size_t expected) {
    if (sim.sandbox.empty()) throw std::runtime_error("'mails' needs the sandbox");
    namespace fs = std::filesystem;
    std::vector<fs::path> seen;
    for (int waited = 0;; waited += 50) {
        seen.clear();
        for (const auto& e : fs::directory_iterator(sim.sandbox + "/mail"))
            if (e.path().extension() == ".sent" || e.path().extension() == ".box") seen.push_back(e.path());
        if (seen.size() >= expected || waited >= 10000) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The mail programs hold their extracts until they end: wait for that too, so that what
    // follows (a shut-down removing the extracts) meets them ended.
    const auto extractHeld = [&] {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(sim.sandbox + "/temp", ec))
            if (e.is_regular_file() && platform::isFileHeld(e.path().string())) return true;
        return false;
    };
    for (int waited = 0; waited < 10000 && extractHeld(); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::sort(seen.begin(), seen.end(),
              [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
    const auto messages =
        std::count_if(seen.begin(), seen.end(), [](const fs::path& p) { return p.extension() == ".sent"; });
    sim.out << "  " << messages << " message(s) handed to the mail program\n";
    for (const auto& file : seen) {
        std::ifstream in(file, std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::string> args;
        for (std::size_t start = 0, end; (end = raw.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(raw.substr(start, end - start));
        if (file.extension() == ".box") {
            printMailProgramBox(sim, args);
            continue;
        }
        sim.out << "    mail program arguments:";
        for (std::size_t i = 0; i < args.size(); ++i)
            sim.out << " "
                    << (i + 1 == args.size() ? "\"" + fs::path(args[i]).filename().string() + "\" (staged)"
                                             : "\"" + args[i] + "\"");
        sim.out << "\n";
        if (args.empty()) continue;
        auto attachment = sim.host().Presentations().Open(args.back(), true, false, false);
        sim.out << "    the attachment holds " << attachment->Slides().Count() << " slide(s):";
        for (const auto& slide : attachment->Slides().all()) sim.out << " id " << slide->SlideID();
        sim.out << "\n";
        attachment->Close();
    }
    if (seen.size() < expected) throw std::runtime_error("fewer messages than expected reached the mail program");
}

loopback::UpdateServer& localUpdateServer(Impl& sim) {
    if (!sim.updateServer) {
        sim.updateServer = std::make_unique<loopback::UpdateServer>();
        sim.recorder.replacements.emplace_back(sim.updateServer->hostPort(), kLoopbackShown);
        sim.writeSetting("webHost", sim.updateServer->hostPort());
        sim.out << "  update server listening on the loopback interface; webHost = \"" << sim.updateServer->hostPort()
                << "\"\n";
    }
    return *sim.updateServer;
}

void printSettings(Impl& sim, platform::RootKey root, const std::string& key, int depth) {
    auto& store = platform::registryStore();
    for (auto& name : store.valueNames(root, key)) {
        auto v = store.queryValue(root, key, name);
        std::string text = v ? v->data : "";
        if (!text.empty() && text.back() == '\0') text.pop_back();
        sim.out << "  " << std::string(depth * 2, ' ') << name << " = \"" << text << "\"\n";
    }
    for (auto& sub : store.subKeyNames(root, key)) {
        sim.out << "  " << std::string(depth * 2, ' ') << "[" << sub << "]\n";
        printSettings(sim, root, key + "\\" + sub, depth + 1);
    }
}

void cmdSandbox(Impl& sim, const Call&) { useSandbox(sim); }

void cmdSettings(Impl& sim, const Call& c) {
    if (c.words.size() < 2) return printSettings(sim, platform::RootKey::CurrentUser, kSettingsKey, 0);
    const auto value = platform::registryStore().queryValue(platform::RootKey::CurrentUser, kSettingsKey, c.words[1]);
    if (!value) {
        sim.out << "  " << c.words[1] << " is not set\n";
        return;
    }
    std::string text = value->data;
    if (!text.empty() && text.back() == '\0') text.pop_back();
    sim.out << "  " << c.words[1] << " = \"" << text << "\"\n";
}

void cmdSet(Impl& sim, const Call& c) {
    std::string value = c.arg(2);
    sim.writeSetting(c.arg(1), value);
    sim.out << "  " << c.words[1] << " = \"" << value << "\"\n";
}

void cmdToday(Impl& sim, const Call& c) {
    std::istringstream in(c.arg(1));
    int y = 0;
    unsigned m = 0, d = 0;
    char dash1 = 0, dash2 = 0;
    in >> y >> dash1 >> m >> dash2 >> d;
    const std::chrono::year_month_day day{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    if (!in || dash1 != '-' || dash2 != '-' || !day.ok()) throw std::runtime_error("today YYYY-MM-DD");
    platform::useToday(std::chrono::sys_days(day));
    sim.out << "  today is " << c.words[1] << "\n";
}

void cmdWait(Impl&, const Call& c) { platform::timerClock().advance(std::stoll(c.arg(1))); }

void cmdServer(Impl& sim, const Call& c) {
    if (c.words.size() > 1 && lower(c.words[1]) == "log") {
        const auto requests = sim.surveyServer ? sim.surveyServer->takeRequests() : std::vector<std::string>();
        if (requests.empty()) sim.out << "  [server] nothing received\n";
        for (const auto& r : requests) sim.out << "  [server] " << r << "\n";
    } else {
        if (!sim.surveyServer) {
            sim.surveyServer = std::make_unique<SurveyServer>();
            sim.recorder.replacements.emplace_back(sim.surveyServer->hostPort(), kLoopbackShown);
        }
        const std::string reply = c.words.size() > 1 ? c.words[1] : "success";
        sim.surveyServer->setReply(reply);
        platform::registryStore().setValue(platform::RootKey::CurrentUser, kSettingsKey, "webHost",
                                           {platform::REG_SZ, sim.surveyServer->hostPort() + '\0'});
        sim.out << "  survey server listening (webHost set); it answers the ping and then \"" << reply << "\"\n";
    }
}

void cmdUpdateserver(Impl& sim, const Call& c) {
    auto& server = localUpdateServer(sim);
    if (c.words.size() > 1) {
        server.setVersionReply(c.words[1]);
        sim.out << "  it answers the check with \"" << c.words[1] << "\"\n";
    } else {
        for (const auto& request : server.requests()) sim.out << "  " << request.requestLine << "\n";
    }
}

void cmdUpdatefile(Impl& sim, const Call& c) {
    const auto raw = rawWords(c.line);
    if (raw.size() < 3) throw std::runtime_error("'updatefile' needs a path and a text (see --help)");
    const bool tampered = raw.size() > 3 && raw[3] == "tampered";
    if (raw.size() > 3 && !tampered) throw std::runtime_error("'updatefile' knows only \"tampered\" after the text");
    sim.updateFiles.push_back({raw[1], fileText(raw[2])});
    localUpdateServer(sim).setFiles(sim.updateFiles);
    if (tampered) localUpdateServer(sim).tamper(raw[1]);
    sim.out << "  the update holds " << sim.updateFiles.size() << " file(s); " << raw[1] << " has "
            << sim.updateFiles.back().bytes.size() << " byte(s), SHA-256 "
            << plorin::sha256Hex(sim.updateFiles.back().bytes) << (tampered ? "; the package carries it altered" : "")
            << "\n";
}

void cmdMails(Impl& sim, const Call& c) {
    printMails(sim, c.words.size() > 1 ? static_cast<std::size_t>(std::stoul(c.words[1])) : 0);
}

void cmdMailclient(Impl& sim, const Call& c) {
    if (sim.sandbox.empty()) throw std::runtime_error("'mailclient' needs the sandbox");
    const std::string status = sim.sandbox + "/bin/xdg-email.status";
    const std::string how = lower(c.arg(1));
    if (how == "none") {
        std::ofstream(status) << "3\n";  // the desktop's "a required tool could not be found"
        sim.out << "  no mail client is set up on the desktop\n";
    } else if (how == "ready") {
        std::filesystem::remove(status);
        sim.out << "  the desktop's mail client is ready\n";
    } else {
        throw std::runtime_error("mailclient none | mailclient ready");
    }
}

void cmdReadfile(Impl& sim, const Call& c) {
    constexpr std::uintmax_t kMostShown = 64 * 1024;
    const std::string path = sim.resolvePath(c.arg(1));
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw std::runtime_error("cannot read " + c.words[1] + ": " + ec.message());
    if (size > kMostShown)
        throw std::runtime_error(c.words[1] + " holds " + std::to_string(size) + " bytes, more than readfile shows");
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    sim.out << "  " << c.words[1] << " (" << bytes.size() << " bytes):\n";
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        sim.out << "    | ";
        for (const char ch : line) {
            const auto byte = static_cast<unsigned char>(ch);
            if (ch == '\r') sim.out << "\\r";
            else if (ch == '\t') sim.out << "\\t";
            else if (byte < 0x20 || byte == 0x7f)
                sim.out << "\\x"
                        << "0123456789ABCDEF"[byte >> 4] << "0123456789ABCDEF"[byte & 15];
            else sim.out << ch;
        }
        sim.out << "\n";
    }
}

}  // namespace

const std::vector<Command>& sandboxCommands() {
    static const std::vector<Command> commands = {
        {"sandbox", "sandbox",
         "(before the host starts) run from a temporary copy of the installation: what the scenario adds "
         "there goes at the end",
         cmdSandbox},
        {"settings", "settings [NAME]", "print the add-in's settings, or the one called NAME", cmdSettings},
        {"set", "set NAME VALUE", "write a setting", cmdSet},
        {"today", "today YYYY-MM-DD",
         "fix the date the add-ins see (a scenario starts on 2026-12-09, at 09:00 for whatever tells the time)",
         cmdToday},
        {"wait", "wait MS", "let time pass for the timers", cmdWait},
        {"server", "server [REPLY] | server log",
         "start the survey server on this machine and point the setting webHost at it: it answers the ping "
         "with \"ping\" and a survey with REPLY (default \"success\"); \"server log\" prints what it received "
         "since the last log",
         cmdServer},
        {"updateserver", "updateserver [REPLY]",
         "start an update server on the loopback interface and point the setting webHost at it; REPLY answers "
         "the version check; without REPLY print the requests it got",
         cmdUpdateserver},
        {"updatefile", "updatefile PATH TEXT [tampered]",
         "add a file to the update the server offers, listed with its SHA-256; in TEXT \\n is a line feed, "
         "\\r a carriage return, \\t a tab; \"tampered\": the package carries it with its first byte altered",
         cmdUpdatefile},
        {"mails", "mails [COUNT]",
         "(sandbox) print what the mail program handed over and the message boxes it showed, waiting for "
         "COUNT of them",
         cmdMails},
        {"mailclient", "mailclient none|ready", "(sandbox) the desktop has no mail client set up, or has one again",
         cmdMailclient},
        {"readfile", "readfile PATH",
         "print a text file (a relative PATH lies in the sandbox), a line at a time; \\r and \\t show as "
         "such, other control characters as \\xHH",
         cmdReadfile},
    };
    return commands;
}

}  // namespace sim
