// What the simulator prints into the transcript and the commands that look at it: the recorder
// of what is printed, the user who answers input boxes and file dialogs, echo and the
// expectations.
#include <iomanip>
#include <iostream>
#include <regex>
#include <sstream>

#include "sim/simulator_state.h"

namespace sim {

std::optional<std::string> SimulatorDriver::inputBox(const std::string& prompt, const std::string& title,
                                                     const std::string& defaultText) {
    out_ << "  [input box] " << title << ": " << prompt << " (offers \"" << defaultText << "\")\n";
    std::optional<std::string> answer;
    if (!inputQueue.empty()) {
        const InputAnswer queued = inputQueue.front();
        inputQueue.pop_front();
        if (queued.ok) answer = queued.typed.value_or(defaultText);
    } else if (interactive_) {
        out_ << "    text (an empty line takes the offered text, end of input cancels)? " << std::flush;
        std::string line;
        if (std::getline(std::cin, line)) answer = line.empty() ? defaultText : line;
    } else {
        out_ << "    (no answer queued)\n";
        unansweredInput_ = true;
        throw std::runtime_error("input box without a queued answer: " + prompt);
    }
    out_ << "    -> " << (answer ? "OK \"" + *answer + "\"" : std::string("Cancel")) << "\n";
    inputPrompts.push_back(prompt);
    return answer;
}

std::optional<std::string> SimulatorDriver::fileDialog(const std::string& title, const std::string& initialPath) {
    out_ << "  [file dialog] " << title << " (starts in \"" << shown(initialPath) << "\")\n";
    auto answer = takeText(fileAnswers, "file", "file dialog without a queued answer: " + title);
    out_ << "    -> " << (answer ? "OK \"" + shown(*answer) + "\"" : std::string("Cancel")) << "\n";
    fileDialogTitles.push_back(title);
    return answer;
}

std::optional<std::string> SimulatorDriver::takeText(std::deque<std::optional<std::string>>& queue, const char* asked,
                                                     const std::string& failure) {
    std::optional<std::string> answer;
    if (!queue.empty()) {
        answer = queue.front();
        queue.pop_front();
    } else if (interactive_) {
        out_ << "    " << asked << " (an empty line cancels)? " << std::flush;
        std::string line;
        if (std::getline(std::cin, line) && !line.empty()) answer = line;
    } else {
        out_ << "    (no answer queued)\n";
        unansweredInput_ = true;
        throw std::runtime_error(failure);
    }
    return answer;
}

int RecordingBuffer::overflow(int c) {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    pending_ += static_cast<char>(c);
    if (c == '\n') passOn();
    return c;
}

std::streamsize RecordingBuffer::xsputn(const char* s, std::streamsize n) {
    pending_.append(s, static_cast<std::size_t>(n));
    if (pending_.find('\n') != std::string::npos) passOn();
    return n;
}

int RecordingBuffer::sync() {
    passOn(true);
    return target_->pubsync();
}

void RecordingBuffer::passOn(bool all) {
    const std::size_t end = all ? pending_.size() : pending_.rfind('\n') + 1;
    std::string text = pending_.substr(0, end);
    pending_.erase(0, end);
    for (const auto& [found, shown] : replacements)
        for (std::size_t at = 0; (at = text.find(found, at)) != std::string::npos; at += shown.size())
            text.replace(at, found.size(), shown);
    recorded += text;
    target_->sputn(text.data(), static_cast<std::streamsize>(text.size()));
}
namespace {

void cmdEcho(Impl& sim, const Call& c) {
    sim.out << "  " << (c.line.size() > 5 ? c.line.substr(5) : std::string()) << "\n";
}

void expectOutput(Impl& sim, const Call& c, bool present) {
    const std::string wanted = c.rest();
    if (wanted.empty()) throw std::runtime_error("'" + c.name + "' needs a text or a /pattern/ (see --help)");
    bool found = false;
    const bool pattern = wanted.size() >= 2 && wanted.front() == '/' && wanted.back() == '/';
    if (pattern) {
        std::regex re;
        try {
            re = std::regex(wanted.substr(1, wanted.size() - 2), std::regex::ECMAScript | std::regex::multiline);
        } catch (const std::regex_error& e) {
            throw std::runtime_error("the pattern " + wanted + " is not a regular expression: " + e.what());
        }
        found = std::regex_search(sim.lastOutput, re);
    } else {
        found = sim.lastOutput.find(wanted) != std::string::npos;
    }
    if (found == present) return;
    ++sim.failedExpectations;
    sim.expectationFailed = true;
    sim.out << "  EXPECTATION FAILED: expected the output of \"" << sim.lastCommand << "\" "
            << (present ? "to " : "not to ") << (pattern ? "match " + wanted : "contain \"" + wanted + "\"") << "\n"
            << "    it printed" << (sim.lastOutput.empty() ? " nothing" : ":") << "\n";
    std::istringstream printed(sim.lastOutput);
    for (std::string l; std::getline(printed, l);) sim.out << "    |" << l << "\n";
}

void cmdExpect(Impl& sim, const Call& c) { expectOutput(sim, c, true); }
void cmdExpectNot(Impl& sim, const Call& c) { expectOutput(sim, c, false); }

}  // namespace

const std::vector<Command>& transcriptCommands() {
    static const std::vector<Command> commands = {
        {"echo", "echo TEXT", "print TEXT", cmdEcho},
        {"expect", "expect TEXT | expect /REGEX/",
         "check the output of the command before (expectations in between do not count): it must contain "
         "TEXT, taken as it stands to the end of the line, or match the ECMAScript regular expression REGEX "
         "(^ and $ match at every line)",
         cmdExpect, true},
        {"expect-not", "expect-not TEXT | expect-not /REGEX/",
         "the same check, passing when the output does not contain TEXT (or match REGEX)", cmdExpectNot, true},
    };
    return commands;
}

}  // namespace sim
