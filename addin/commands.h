// The command catalogue: one row per command with everything the front ends need to run it,
// its name on the command bars, its ribbon controls, its bar button's tool id, the usage
// counter it raises and the function it runs. A ribbon click goes number -> row -> call, a
// bar click name -> row -> call. Adding a command is one row here and one function.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plorin {

class EfficiencyTools;

// The usage counter a command raises when it runs from a front end.
enum class UsageFamily { none, agendaWizard, myElements, slideWizard, efficiencyTools };
// The family's setting ("statsAgendaWizard", ...), or nullptr for none.
const char* usageCounterSetting(UsageFamily family);

// What a command runs: a function of the add-in or a feature, or a public method of the tool
// object, taking no argument or one text argument.
class CommandFunction {
public:
    using Plain = void (*)();
    using Method = void (EfficiencyTools::*)();
    using MethodWithText = void (EfficiencyTools::*)(const std::string&);
    CommandFunction(Plain f) : plain_(f) {}
    CommandFunction(Method m) : method_(m) {}
    CommandFunction(MethodWithText m) : methodWithText_(m) {}

    bool takesText() const { return methodWithText_ != nullptr; }
    bool needsTools() const { return plain_ == nullptr; }
    // Calls it; a method needs the tool object (raises errObjectNotSet without one).
    void operator()(EfficiencyTools* tools, const std::optional<std::string>& argument) const;

private:
    Plain plain_ = nullptr;
    Method method_ = nullptr;
    MethodWithText methodWithText_ = nullptr;
};

struct Command {
    const char* name;         // as a bar button's Parameter names it, compared without regard to case
    std::vector<int> ribbon;  // the ribbon controls that run it; none: only the bars do
    int toolId;               // its bar button's tool id, which is also its help topic; 0: none
    UsageFamily family;
    CommandFunction run;
    // The i-th ribbon control hands on the id of the current language in slot i as text.
    bool languageSlots = false;
    // The command bars count the command in this family instead, where they differ.
    std::optional<UsageFamily> barFamily = std::nullopt;
};

// Every command, in the order of the ribbon's tabs and then the bars' own.
const std::vector<Command>& commands();
// The command of ribbon control n, or nullptr.
const Command* commandForControl(int n);
// The command of that name (compared without regard to case), or nullptr.
const Command* findCommand(const std::string& name);

// The number of a ribbon control id "vn_1032": the text from its fourth character on as a
// 16-bit integer (the prefix is not looked at). Raises errTypeMismatch when that is not a
// number and errOverflow when it does not fit.
std::int16_t controlNumber(const std::string& controlId);

// The usage family the ribbon's numbering gives control n: 1018, 1020 and 1021 the Agenda
// Wizard, 1027 to 1029 My Elements, above 2000 the Slide Wizard, the rest from 1031 the tools.
UsageFamily ribbonFamily(int n);
// Runs the command of ribbon control n, after raising its usage counter. False when no
// command has that control. The command reports its own failures; anything that escapes is
// thrown on.
bool runRibbonCommand(int n);
// Runs the command with or without a text argument; an argument it does not take (or lacks)
// raises error 438 ("Object doesn't support this property or method"), as an unknown name
// does. Nothing is counted: the front end counts.
void runCommand(const Command& command, EfficiencyTools* tools, const std::optional<std::string>& argument);
// The same by name (one lookup, compared without regard to case).
void runCommand(EfficiencyTools* tools, const std::string& name,
                const std::optional<std::string>& argument = std::nullopt);
// Raises error 438 for a name no command has.
[[noreturn]] void raiseNoSuchCommand(const std::string& name);

// ---- The add-in's own commands: those that open a feature's dialog live above the features,
// so that no feature opens another's dialog. -------------------------------------------------

// Agenda (addin/agenda_commands.cpp; the page numbers: addin/agenda_upkeep.h).
// Shows the agenda dialog modally; it stores the agenda and generates the slides on OK.
void showAgendaWizard();
// After a confirmation, detaches the selected agenda slides from the agenda: their slide
// tags and their shapes' agenda tags go; the slides stay.
void disconnectAgendaSlides();

// About box and settings (addin/about_settings_commands.cpp): the about box with its close
// link and without its closing timer; the settings dialog.
void showAboutBox();
void showSettings();

// My Elements (addin/my_elements_commands.cpp).
// Stores the shapes selected in the active window as a new element: asks for its name and
// group, adds a blank slide holding a copy of the shapes to the library presentation (made,
// or converted from ".ppt" to ".pptx" on ribbon hosts, when needed), saves the library and
// the index and redraws the My Elements menu. Does nothing without a document window; tells
// the user when no shapes are selected, when the shapes hold a placeholder (nothing is
// added), and when the index cannot be read (one not loaded yet is read first; a damaged one
// is never written over, and nothing is made or added). The library, opened without a
// window, is closed on every path; other errors are reported as "SlideWizard, addMyElements".
void addMyElements();
// Opens the manager modally, making the index first when there is none; one not loaded yet
// is read first. Errors are reported as "SlideWizard, manageMyElements".
void manageMyElements();

}  // namespace plorin
