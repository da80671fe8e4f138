// The simulator's run: the state it starts with and ends with, the lookups every command
// file shares, and each line from its command's row in the table to its call.
#include "sim/simulator.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "host/ribbon_host.h"
#include "platform/registry_store.h"
#include "sim/simulator_state.h"

namespace sim {

bool isNumber(const std::string& s) {
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    double d;
    return (in >> d) && in.eof();
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> std::quoted(w)) words.push_back(w);
    return words;
}

std::vector<std::string> rawWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') ++i;
                w += line[i];
            }
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
        }
        words.push_back(w);
    }
    return words;
}

std::string unescaped(const std::string& raw, char (*meaning)(char)) {
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            text += raw[i];
            continue;
        }
        text += meaning(raw[++i]);
    }
    return text;
}

std::string visibleText(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\r' ? "\\r" : c == '\v' ? "\\v" : c == '\\' ? "\\\\" : std::string(1, c);
    return out;
}

std::optional<std::array<std::uint8_t, 16>> RepeatableShell::newGuid() {
    std::array<std::uint8_t, 16> guid{};
    for (auto& b : guid) b = static_cast<std::uint8_t>(engine_());
    guid[6] = static_cast<std::uint8_t>((guid[6] & 0x0F) | 0x40);  // version 4
    guid[8] = static_cast<std::uint8_t>((guid[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    return guid;
}

namespace {

// The sections of the command table, in the order --help lists them.
const std::vector<CommandSection>& commandSections() {
    static const std::vector<CommandSection> sections = {
        {"The deck", deckCommands()},
        {"The host, its add-ins and their front ends", addinCommands()},
        {"The sandbox and the world around the add-ins", sandboxCommands()},
        {"The transcript", transcriptCommands()},
    };
    return sections;
}

const Command* findCommand(const std::string& name) {
    for (const auto& section : commandSections())
        for (const auto& c : section.commands)
            if (c.name == name) return &c;
    return nullptr;
}

// Help text in lines of at most `width` characters, each continued line indented by `indent`.
void wrapHelp(std::ostream& out, const std::string& text, std::size_t column, std::size_t width) {
    std::istringstream words(text);
    std::string word;
    std::size_t at = column;
    bool first = true;
    while (words >> word) {
        if (!first && at + 1 + word.size() > width) {
            out << "\n" << std::string(column, ' ');
            at = column;
            first = true;
        }
        if (!first) {
            out << ' ';
            ++at;
        }
        out << word;
        at += word.size();
        first = false;
    }
    out << "\n";
}

}  // namespace

Simulator::Impl::Impl(Options o, std::ostream& os)
    : options(std::move(o)), recorder(os), out(&recorder), driver(out, options.interactive) {
    shell.onOpen = [this](std::string target) {
        // The installation (a sandbox's name changes from run to run) is shown by its role.
        std::string folder = options.installFolder;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (const auto at = target.find(folder); at != std::string::npos)
            target.replace(at, folder.size(), "<installation>");
        out << "  [shell] open " << target << "\n";
    };
    platform::Services own;
    own.registry = registry.get();
    own.shell = &shell;
    own.input = &keys;
    own.screen = &screen;
    own.pointer = &driver.pointer;
    own.ui = &driver;
    // Every run starts on the same day, so that dates the add-ins write repeat.
    own.today = std::chrono::sys_days(std::chrono::year(2026) / 12 / 9);
    services.emplace(std::move(own));
    driver.beforeDialog = [this] { screen.markStale(); };
}
Simulator::Impl::~Impl() {
    app.reset();
    out.flush();
    services.reset();  // the day a scenario named goes too
    surveyServer.reset();
    updateServer.reset();
    for (const auto& [name, value] : savedEnvironment) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    if (!sandbox.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(sandbox, ec);
    }
}

void Simulator::Impl::startHost(const std::string& version) {
    app.reset();
    app = std::make_unique<host::Application>(version);
    app->Ribbon().onLog = [this](const std::string& line) { out << "  [ribbon] " << line << "\n"; };
    std::string reg = options.installFolder + "/program/addins.txt";
    int n = app->COMAddIns().loadRegistrations(reg);
    out << "host " << version << " started; " << n << " add-in(s) registered"
        << (app->Ribbon().drawsRibbon() ? "; it draws a ribbon" : "; it shows command bars") << "\n";
}

host::Application& Simulator::Impl::host() {
    if (!app) startHost(options.hostVersion);
    return *app;
}

host::DocumentWindow& Simulator::Impl::window() { return *host().ActiveWindow(); }

std::shared_ptr<host::Slide> Simulator::Impl::slide() {
    auto s = window().currentSlide();
    if (!s) throw std::runtime_error("no slide is shown");
    return s;
}

std::shared_ptr<host::Slide> Simulator::Impl::slideNumber(const std::string& word) {
    return host().ActivePresentation()->Slides().Item(std::stoi(word));
}

// Shape number `word` of the shown slide, or a group's member as "GROUP.MEMBER" ("3.2").
std::shared_ptr<host::Shape> Simulator::Impl::shapeNumbered(const std::string& word) {
    std::istringstream parts(word);
    std::string part;
    std::shared_ptr<host::Shape> shape;
    while (std::getline(parts, part, '.')) {
        if (!isNumber(part)) throw std::runtime_error("'" + word + "' is no shape number");
        shape = shape ? shape->GroupItems().Item(std::stoi(part)) : slide()->Shapes().Item(std::stoi(part));
    }
    if (!shape) throw std::runtime_error("'" + word + "' is no shape number");
    return shape;
}

// Shape `word` of the shown slide (a group's member as "GROUP.MEMBER"), with its text frame.
std::shared_ptr<host::Shape> Simulator::Impl::textShape(const std::string& word) {
    auto shape = shapeNumbered(word);
    if (shape->HasTextFrame() == host::msoFalse) throw std::runtime_error("shape " + word + " holds no text");
    return shape;
}

// A relative path names a file in the sandbox, when there is one.
std::string Simulator::Impl::resolvePath(const std::string& path) const {
    return sandbox.empty() || path.empty() || path[0] == '/' ? path : sandbox + "/" + path;
}

void Simulator::Impl::writeSetting(const std::string& name, const std::string& value) {
    if (!platform::registryStore().setValue(platform::RootKey::CurrentUser, kSettingsKey, name,
                                            {platform::REG_SZ, value + '\0'}))
        throw std::runtime_error("the setting " + name + " could not be written to the registry");
}

std::string Simulator::Impl::describeControl(const std::string& id) {
    const auto* c = host().Ribbon().control(id);
    return c && !c->label.empty() ? id + " \"" + c->label + "\"" : id;
}

bool Simulator::Impl::execute(const std::string& rawLine) {
    expectationFailed = false;
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (openBlock) return continueBlock(*this, line);
    auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return true;
    std::vector<std::string> words;
    try {
        words = split(line);
    } catch (...) {
    }
    if (words.empty()) return true;
    out << "> " << line.substr(first) << "\n";
    Call call{lower(words[0]), words, line.substr(first)};
    const Command* command = findCommand(call.name);
    // An expectation looks at what the command before it printed; it prints only when it fails.
    const bool checks = command && command->looksBack;
    recorder.recorded.clear();
    bool ok = true;
    try {
        if (!command) throw std::runtime_error("unknown command '" + words[0] + "' (see --help)");
        command->run(*this, call);
    } catch (const std::exception& e) {
        out << "  ERROR: " << e.what() << "\n";
        driver.takeAnyUnanswered();
        ok = false;
    }
    if (const std::string mistake = driver.takeScenarioError(); !mistake.empty()) {
        out << "  ERROR: " << mistake << "\n";
        ok = false;
    }
    if (ok && driver.takeAnyUnanswered()) {
        out << "  ERROR: a message box or dialog had no answer (queue one with 'answer', 'input' or 'form')\n";
        ok = false;
    }
    out.flush();
    if (!checks) {
        lastOutput = std::move(recorder.recorded);
        lastCommand = call.line;
    }
    recorder.recorded.clear();
    return ok && !expectationFailed;
}

Simulator::Simulator(Options options, std::ostream& out) : impl_(std::make_unique<Impl>(std::move(options), out)) {}
Simulator::~Simulator() = default;

bool Simulator::execute(const std::string& line) { return impl_->execute(line); }

bool Simulator::run(std::istream& scenario) {
    bool ok = true;
    std::string line;
    // A failed expectation changes nothing, so the scenario goes on and tells every one.
    while (std::getline(scenario, line)) {
        if (execute(line)) continue;
        if (!impl_->expectationFailed) return false;
        ok = false;
    }
    if (impl_->openBlock) {
        impl_->out << "  ERROR: the steps for dialog " << impl_->openBlock->form << " have no line \"end\"\n";
        return false;
    }
    if (impl_->failedExpectations > 0) impl_->out << impl_->failedExpectations << " expectation(s) failed\n";
    return ok;
}

std::string Simulator::help() {
    constexpr std::size_t kColumn = 31, kWidth = 100;
    std::ostringstream out;
    const auto row = [&](const std::string& usage, const char* text) {
        std::string shown = "  " + usage;
        if (shown.size() + 1 > kColumn) shown += "\n" + std::string(kColumn, ' ');
        else shown += std::string(kColumn - shown.size(), ' ');
        out << shown;
        wrapHelp(out, text, kColumn, kWidth);
    };
    out << "Commands (one per line; '#' starts a comment; quote words with blanks):\n";
    for (const auto& section : commandSections()) {
        out << section.heading << ":\n";
        for (const auto& c : section.commands)
            if (*c.usage) row(c.usage, c.help);
    }
    out << "Dialog steps (after \"form NAME\", on its line or on lines of their own up to \"end\"):\n";
    for (const auto& step : formStepKinds()) row(step.usage, step.help);
    out << "A failed expectation prints what was expected and what the command printed; the scenario goes\n"
           "on, and the simulator ends with status 1.\n"
           "A message box or dialog without a queued answer is asked at the terminal when the\n"
           "scenario comes from an interactive standard input, and fails the scenario otherwise.\n";
    return out.str();
}

}  // namespace sim
