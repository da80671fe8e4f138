// What the simulator's command files share: the state of a run (`Simulator::Impl`), a command
// line as its handler sees it, and the table the commands are listed in. Private to sim/.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "loopback/update_server.h"
#include "platform/input.h"
#include "platform/registry_store.h"
#include "platform/services.h"
#include "sim/desktop.h"
#include "sim/simulator.h"
#include "sim/survey_server.h"
#include "sim/transcript_driver.h"

namespace sim {

constexpr const char* kSettingsKey = "Software\\Varnotel\\Varnotel for presentations";
// How the transcript shows a loopback server's address, whose port differs from run to run.
constexpr const char* kLoopbackShown = "127.0.0.1:PORT";

// Whether the whole word is a number (a decimal point allowed).
bool isNumber(const std::string& s);
// The words of a line, quotes taken off.
std::vector<std::string> split(const std::string& line);
// Words of a line as `split` finds them, but with backslashes left for the escapes of the
// command's text: only \" inside quotes is taken as a quote.
std::vector<std::string> rawWords(const std::string& line);
// Text with backslash escapes: each escaped character goes through `meaning`; a lone
// backslash at the end stays.
std::string unescaped(const std::string& raw, char (*meaning)(char));
// The same escapes back, for printing: \r, \v and \\.
std::string visibleText(const std::string& text);

// The transcript's user, who also answers input boxes: from the scenario's queue ('input'),
// else at the terminal, else the scenario fails.
class SimulatorDriver : public TranscriptDriver {
public:
    SimulatorDriver(std::ostream& out, bool interactive)
        : TranscriptDriver(out, interactive), out_(out), interactive_(interactive) {}

    // OK with `typed` as the box's text; OK without it keeps the offered text.
    struct InputAnswer {
        bool ok;
        std::optional<std::string> typed;
    };
    std::deque<InputAnswer> inputQueue;

    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;

    std::optional<std::string> fileDialog(const std::string& title, const std::string& initialPath) override;

    // Paths inside the sandbox are shown relative to it, so that transcripts stay the same.
    std::string sandbox;
    std::string shown(const std::string& path) const {
        if (!sandbox.empty() && path.rfind(sandbox + "/", 0) == 0) return path.substr(sandbox.size() + 1);
        return path;
    }

    // Runs before every modal dialog: the screen then shows the window as it stands (composed
    // when first read).
    std::function<void()> beforeDialog;
    void runModal(platform::Form& form) override {
        if (beforeDialog) beforeDialog();
        TranscriptDriver::runModal(form);
    }

    // Like takeUnanswered, for message boxes, dialogs and input boxes alike.
    bool takeAnyUnanswered() {
        const bool input = unansweredInput_;
        unansweredInput_ = false;
        return takeUnanswered() || input;
    }

private:
    // The next queued text, else one typed at the terminal (an empty line is Cancel), else
    // the scenario fails with `failure`.
    std::optional<std::string> takeText(std::deque<std::optional<std::string>>& queue, const char* asked,
                                        const std::string& failure);

    std::ostream& out_;
    bool interactive_;
    bool unansweredInput_ = false;
};

// One command line as its handler sees it: the command's name (lower case), its words
// (quotes taken off) and the line itself.
struct Call {
    std::string name;
    std::vector<std::string> words;
    std::string line;

    const std::string& arg(std::size_t i) const {
        if (i >= words.size()) throw std::runtime_error("'" + name + "' needs more arguments (see --help)");
        return words[i];
    }
    float num(std::size_t i) const { return std::stof(arg(i)); }
    // The line after the command's name, as it stands (quotes kept), without the blanks around it.
    std::string rest() const {
        const std::size_t nameEnd = line.find_first_of(" \t");
        if (nameEnd == std::string::npos) return "";
        const std::size_t from = line.find_first_not_of(" \t", nameEnd);
        if (from == std::string::npos) return "";
        return line.substr(from, line.find_last_not_of(" \t") + 1 - from);
    }
};

// Passes what the simulator prints on to the transcript a line at a time, with what differs
// from run to run (the loopback servers' ports) put in words, and keeps a copy, so that an
// expectation can look at what the command before it printed.
class RecordingBuffer : public std::streambuf {
public:
    explicit RecordingBuffer(std::ostream& target) : target_(target.rdbuf()) {}
    std::string recorded;
    // Each text found is shown as the one beside it.
    std::vector<std::pair<std::string, std::string>> replacements;

protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    // A flush passes on a line begun, too: a question at the terminal waits for its answer.
    int sync() override;

private:
    void passOn(bool all = false);
    std::streambuf* target_;
    std::string pending_;
};

// The desktop's shell with GUIDs drawn from a seeded generator: the add-ins' new ids come out
// the same in every run of a scenario. What the add-ins ask the desktop to open (web pages,
// the help page, folders) is told in the transcript instead of opened.
class RepeatableShell : public platform::Shell {
public:
    explicit RepeatableShell(platform::Shell& desktop) : desktop_(desktop) {}
    std::function<void(const std::string&)> onOpen;
    int openDocument(const std::string& target) override {
        if (!onOpen) return desktop_.openDocument(target);
        onOpen(target);
        return 42;  // above 32: opened
    }
    bool startProcess(const std::string& program, const std::vector<std::string>& args) override {
        return desktop_.startProcess(program, args);
    }
    bool showHelp(const std::string& helpFile, std::int32_t contextId) override {
        return desktop_.showHelp(helpFile, contextId);
    }
    std::string tempFolder() override { return desktop_.tempFolder(); }
    std::string internetCacheFolder() override { return desktop_.internetCacheFolder(); }
    std::optional<std::array<std::uint8_t, 16>> newGuid() override;
    std::uintptr_t createMutex(const std::string& name) override { return desktop_.createMutex(name); }
    void releaseMutex(std::uintptr_t handle) override { desktop_.releaseMutex(handle); }
    void closeHandle(std::uintptr_t handle) override { desktop_.closeHandle(handle); }

private:
    platform::Shell& desktop_;
    std::mt19937 engine_{20261209};
};

struct Simulator::Impl {
    Options options;
    RecordingBuffer recorder;
    std::ostream out;  // the transcript, through the recorder
    SimulatorDriver driver;
    std::unique_ptr<host::Application> app;
    std::string sandbox;  // the copy of the installation the scenario runs from, if any
    // Environment variables the sandbox changed, with their values before (nothing: unset).
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
    std::unique_ptr<SurveyServer> surveyServer;            // the survey address on this machine, once asked for
    std::unique_ptr<loopback::UpdateServer> updateServer;  // a local update server, once asked for
    std::vector<loopback::UpdateServer::File> updateFiles;

    DesktopScreen screen{[this] { return app.get(); }};

    RepeatableShell shell{platform::shell()};
    platform::ScriptedInput keys;  // the keyboard: every key up until `helpmode on`
    // The registry file named now, not the one the process first used: every simulator in a
    // process (the tests run many) keeps its settings where its own environment says.
    std::unique_ptr<platform::RegistryStore> registry = platform::makeFileRegistry(platform::defaultRegistryPath());

    std::optional<platform::ScopedServices> services;

    Impl(Options o, std::ostream& os);
    ~Impl();

    bool execute(const std::string& rawLine);

    // The host, started with the version the options name when a command first needs it.
    void startHost(const std::string& version);
    host::Application& host();
    host::DocumentWindow& window();
    std::shared_ptr<host::Slide> slide();  // the shown one
    std::shared_ptr<host::Slide> slideNumber(const std::string& word);
    // Shape `word` of the shown slide, or a group's member as "GROUP.MEMBER" ("3.2").
    std::shared_ptr<host::Shape> shapeNumbered(const std::string& word);
    // The same, with its text frame.
    std::shared_ptr<host::Shape> textShape(const std::string& word);
    // A relative path names a file in the sandbox, when there is one.
    std::string resolvePath(const std::string& path) const;
    void writeSetting(const std::string& name, const std::string& value);
    // A ribbon control's id with its label, as the user sees it.
    std::string describeControl(const std::string& id);

    // What the last command other than an expectation printed, and the command itself.
    std::string lastOutput;
    std::string lastCommand;
    int failedExpectations = 0;
    bool expectationFailed = false;  // the step just run was an expectation that failed

    std::size_t inputsBeforeShow = 0;  // the mouse inputs sent before the slide show started

    // A dialog's steps written on lines of their own, up to a line "end".
    struct Block {
        std::string form;
        std::vector<FormStep> steps;
    };
    std::optional<Block> openBlock;
};

using Impl = Simulator::Impl;

// A command of the scenario language: its name, how it is written, what it does (for
// --help) and what runs it. A row without usage is another name of the row before it.
struct Command {
    const char* name;
    const char* usage;
    const char* help;
    void (*run)(Impl&, const Call&);
    bool looksBack = false;  // an expectation: it checks what the command before it printed
};

// The command table comes in sections, one per file of commands, listed in --help in this
// order under their headings.
struct CommandSection {
    const char* heading;
    const std::vector<Command>& commands;
};
const std::vector<Command>& deckCommands();        // presentations, slides, shapes, text, views
const std::vector<Command>& addinCommands();       // the host, its add-ins, ribbon, bars and dialogs
const std::vector<Command>& sandboxCommands();     // the sandbox, settings, the day, servers, mail
const std::vector<Command>& transcriptCommands();  // echo and expectations

// A line of a dialog's steps after "form NAME" alone; false (after saying why) when it failed.
bool continueBlock(Impl& sim, const std::string& line);

}  // namespace sim
