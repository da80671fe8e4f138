// The scenario commands that write into the transcript or check it: echo and the expectations.
#include <regex>
#include <sstream>

#include "sim/simulator_state.h"

namespace sim {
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
