// The command catalogue: lookups by name and by ribbon control, the calls it refuses, and that
// its rows agree with the tables kept beside it (enabling rules, help topics, the bars).
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "addin/bar_front_end.h"
#include "addin/commands.h"
#include "addin/ribbon_enabling.h"
#include "core/errors.h"
#include "core/help_topics.h"
#include "tools/efficiency_tools.h"

namespace {

struct RefusedCall {
    const char* name;
    std::optional<std::string> argument;
};

TEST(Commands, AnUnknownNameOrAWrongArgumentRaisesError438AndRunsNothing) {
    plorin::EfficiencyTools tools;
    const RefusedCall calls[] = {
        {"noSuchCommand", std::nullopt},
        {"", std::nullopt},
        {"alignLefts", "1"},            // takes no argument
        {"about", "1"},                 // the add-in's own commands neither
        {"setLanguage", std::nullopt},  // needs its language
        {"insertCopyright", std::nullopt},
    };
    for (const RefusedCall& call : calls) {
        try {
            plorin::runCommand(&tools, call.name, call.argument);
            ADD_FAILURE() << call.name;
        } catch (const platform::NumberedError& e) {
            EXPECT_EQ(e.number(), plorin::errNoSuchMember) << call.name;
        }
    }
    EXPECT_EQ(plorin::findCommand("noSuchCommand"), nullptr);
}

TEST(Commands, NamesAreFoundWithoutRegardToCaseAndControlsByAnyOfTheirNumbers) {
    ASSERT_NE(plorin::findCommand("switchObjects"), nullptr);  // the bar's spelling
    EXPECT_STREQ(plorin::findCommand("switchObjects")->name, "SwitchObjects");
    EXPECT_EQ(plorin::findCommand("ALIGNLEFTS"), plorin::commandForControl(1032));
    EXPECT_EQ(plorin::commandForControl(1044), plorin::commandForControl(1046));
    EXPECT_EQ(plorin::commandForControl(1031), nullptr);  // a group, no command
}

TEST(Commands, NamesAndRibbonControlsAreUnique) {
    // A second row of a name or a control would never be reached: the lookups find the first.
    for (const plorin::Command& c : plorin::commands()) {
        EXPECT_EQ(plorin::findCommand(c.name), &c) << c.name;
        for (int n : c.ribbon) EXPECT_EQ(plorin::commandForControl(n), &c) << c.name << " " << n;
        if (c.languageSlots) {
            EXPECT_EQ(c.ribbon.size(), 3u) << c.name;
        }
    }
}

// The ribbon's numbering gives each range its counter; a row must not count a click elsewhere.
TEST(Commands, EachRowCountsItsRibbonClicksAsItsNumbersRangeDoes) {
    for (const plorin::Command& c : plorin::commands())
        for (int n : c.ribbon) EXPECT_EQ(c.family, plorin::ribbonFamily(n)) << c.name << " " << n;
}

// A tool works on the selection, so each of its ribbon controls has a rule; the start tab,
// the agenda and My Elements are always enabled.
TEST(Commands, EveryRibbonControlHasItsEnablingRule) {
    for (const plorin::Command& c : plorin::commands())
        for (int n : c.ribbon) {
            const bool tool = c.family == plorin::UsageFamily::efficiencyTools;
            EXPECT_EQ(plorin::enablingRuleFor(n) != plorin::EnablingRule::always, tool) << c.name << " " << n;
        }
}

TEST(Commands, EveryToolIdIsAHelpTopicAndEveryTopicACommand) {
    std::set<int> topics, toolIds;
    for (const plorin::HelpTopic& t : plorin::helpTopics()) topics.insert(t.contextId);
    for (const plorin::Command& c : plorin::commands()) {
        // No tool id: the help opens at its contents.
        if (c.toolId != 0) {
            EXPECT_TRUE(topics.count(c.toolId)) << c.name << " " << c.toolId;
        }
        toolIds.insert(c.toolId);
    }
    for (int topic : topics) EXPECT_TRUE(toolIds.count(topic)) << "no command has help topic " << topic;
}

TEST(Commands, TheBarsButtonsCarryTheToolIdsOfTheirCommands) {
    for (const plorin::BarEntry& e : plorin::efficiencyToolsContents()) {
        if (e.kind != plorin::BarEntry::button) continue;
        std::string name = e.parameter;
        if (!name.empty() && name[0] == '!') name.erase(0, 1);
        const plorin::Command* c = plorin::findCommand(name.substr(0, name.find(' ')));
        ASSERT_NE(c, nullptr) << e.parameter;
        if (e.toolId != 0) {
            EXPECT_EQ(e.toolId, c->toolId) << e.parameter;
        }
    }
}

}  // namespace
