#include "addin/commands.h"

#include <algorithm>

#include "addin/addin_state.h"
#include "addin/agenda_upkeep.h"
#include "addin/toggle_groups.h"
#include "core/errors.h"
#include "core/languages.h"
#include "core/numbers.h"
#include "core/usage_counters.h"
#include "platform/text.h"
#include "tools/efficiency_tools.h"

namespace plorin {

const char* usageCounterSetting(UsageFamily family) {
    switch (family) {
        case UsageFamily::none: return nullptr;
        case UsageFamily::agendaWizard: return "statsAgendaWizard";
        case UsageFamily::myElements: return "statsMyElements";
        case UsageFamily::slideWizard: return "statsSlideWizard";
        case UsageFamily::efficiencyTools: return "statsEfficiencyTools";
    }
    return nullptr;
}

void CommandFunction::operator()(EfficiencyTools* tools, const std::optional<std::string>& argument) const {
    if (plain_) return plain_();
    if (!tools) raiseObjectNotSet();
    if (method_) return (tools->*method_)();
    (tools->*methodWithText_)(*argument);
}

const std::vector<Command>& commands() {
    using E = EfficiencyTools;
    using F = UsageFamily;
    constexpr F none = F::none, agenda = F::agendaWizard, me = F::myElements, tools = F::efficiencyTools;
    static const std::vector<Command> rows = {
        // The start tab: help, links, the about box and the settings.
        {"about", {1002, 1010}, 1000, none, &showAboutBox},
        {"startUpdate", {1005}, 0, none, &E::startUpdate},
        {"homepage", {1006}, 0, none, &E::homepage},
        {"feedback", {1007}, 0, none, &E::feedback},
        {"recommend", {1008}, 0, none, &E::recommend},
        {"showSettings", {1011}, 1240, none, &showSettings},
        {"gettingStarted", {1013}, 0, none, &E::gettingStarted},
        {"FAQ", {1014}, 0, none, &E::FAQ},
        {"tutorialVideos", {1015}, 0, none, &E::tutorialVideos},
        {"reference", {1019}, 0, none, &E::reference},
        // Agenda and My Elements. Disconnecting is an efficiency tool on the bars.
        {"showAgendaWizard", {1018}, 1236, agenda, &showAgendaWizard},
        {"disconnectAgendaSlides", {1020}, 1236, agenda, &disconnectAgendaSlides, false, tools},
        {"agendaUpdatePagenumbers", {1021}, 0, agenda, &agendaUpdatePagenumbers},
        {"addMyElements", {1028}, 0, me, &addMyElements},
        {"manageMyElements", {1029}, 0, me, &manageMyElements},
        // Align, stretch, move and stack against the master.
        {"alignLefts", {1032}, 1100, tools, &E::alignLefts},
        {"alignCenters", {1033}, 1101, tools, &E::alignCenters},
        {"alignRights", {1034}, 1102, tools, &E::alignRights},
        {"alignTops", {1036}, 1103, tools, &E::alignTops},
        {"alignMiddles", {1037}, 1104, tools, &E::alignMiddles},
        {"alignBottoms", {1038}, 1105, tools, &E::alignBottoms},
        {"alignWidths", {1040}, 1120, tools, &E::alignWidths},
        {"alignHeights", {1041}, 1121, tools, &E::alignHeights},
        {"alignWidthsAndHeights", {1042}, 1122, tools, &E::alignWidthsAndHeights},
        {"stretchLeft", {1044, 1046}, 1140, tools, &E::stretchLeft},
        {"stretchRight", {1047}, 1141, tools, &E::stretchRight},
        {"stretchTop", {1048}, 1142, tools, &E::stretchTop},
        {"stretchBottom", {1049}, 1143, tools, &E::stretchBottom},
        {"moveLeftToMasterRight", {1051, 1053}, 1150, tools, &E::moveLeftToMasterRight},
        {"moveRightToMasterLeft", {1054}, 1151, tools, &E::moveRightToMasterLeft},
        {"moveTopToMasterBottom", {1055}, 1152, tools, &E::moveTopToMasterBottom},
        {"moveBottomToMasterTop", {1056}, 1153, tools, &E::moveBottomToMasterTop},
        {"stackHorizontally", {1058}, 0, tools, &E::stackHorizontally},
        {"stackVertically", {1059}, 0, tools, &E::stackVertically},
        {"alignVerticallyInGoldenSection", {1061}, 1235, tools, &E::alignVerticallyInGoldenSection},
        {"stretchLeftToMasterRight", {1063, 1065}, 1160, tools, &E::stretchLeftToMasterRight},
        {"stretchRightToMasterLeft", {1066}, 1161, tools, &E::stretchRightToMasterLeft},
        {"stretchTopToMasterBottom", {1067}, 1162, tools, &E::stretchTopToMasterBottom},
        {"stretchBottomToMasterTop", {1068}, 1163, tools, &E::stretchBottomToMasterTop},
        // AutoShapes.
        {"alignAngles", {1071, 1073}, 1130, tools, &E::alignAngles},
        {"processChain", {1074}, 1131, tools, &E::processChain},
        {"adjustPentagonHeader", {1075}, 1132, tools, &E::adjustPentagonHeader},
        {"beautifyBlockArrow", {1076}, 1231, tools, &E::beautifyBlockArrow},
        {"roundedRectangles", {1078, 1080}, 1245, tools, &E::roundedRectangles},
        {"roundedRectanglesNumeric", {1081}, 0, tools, &E::roundedRectanglesNumeric},
        {"SwitchObjects", {1082}, 1170, tools, &E::SwitchObjects},
        {"tweakAutoShapeAdjustments", {1109}, 1242, tools, &E::tweakAutoShapeAdjustments},
        // Text. Fit and wrap are toggle buttons on the ribbon (Connect::onActionTB).
        {"adjustAutoShapeToText", {}, 1180, tools, &E::adjustAutoShapeToText},
        {"wrapText", {}, 1181, tools, &E::wrapText},
        {"setMargins", {1087}, 1182, tools, &E::setMargins},
        {"beautifyIndents", {1089}, 1190, tools, &E::beautifyIndents},
        {"removeIndent", {1090}, 1191, tools, &E::removeIndent},
        {"addIndent", {1091}, 1192, tools, &E::addIndent},
        {"setLanguage", {1093, 1094, 1095}, kLanguageToolId, tools, &E::setLanguageText, true},
        {"countWords", {1112}, 1234, tools, &E::countWords},
        // Slides and the presentation.
        {"emailSelectedSlides", {1098, 1100}, 1211, tools, &E::emailSelectedSlides},
        {"saveSelectedSlides", {1101}, 1210, tools, &E::saveSelectedSlides},
        {"openContainingFolder", {1102}, 1212, tools, &E::openContainingFolder},
        {"pickColorFromScreen", {1104}, 1237, tools, &E::pickColorFromScreen},
        {"resetCustomColors", {1106}, 1244, tools, &E::resetCustomColors},
        {"removeAllSpeechNotes", {1108}, 1230, tools, &E::removeAllSpeechNotes},
        {"setBlackWhiteMode", {1110}, 1243, tools, &E::setBlackWhiteMode},
        {"createMotionPath", {1111}, 1233, tools, &E::createMotionPath},
        {"hideShapes", {1114}, 1220, tools, &E::hideShapes},
        {"unhideShapes", {1115}, 1221, tools, &E::unhideShapes},
        {"pasteOnSelectedSlides", {1117}, 1232, tools, &E::pasteOnSelectedSlides},
        // The ribbon's copyright menu calls it with the notice's number (Connect::copyright_onAction).
        {"insertCopyright", {}, 0, F::slideWizard, &E::insertCopyrightNumbered},
    };
    return rows;
}

const Command* commandForControl(int n) {
    const auto& rows = commands();
    auto it = std::find_if(rows.begin(), rows.end(), [n](const Command& c) {
        return std::find(c.ribbon.begin(), c.ribbon.end(), n) != c.ribbon.end();
    });
    return it == rows.end() ? nullptr : &*it;
}

const Command* findCommand(const std::string& name) {
    const auto& rows = commands();
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Command& c) { return platform::equalsNoCase(c.name, name); });
    return it == rows.end() ? nullptr : &*it;
}

std::int16_t controlNumber(const std::string& controlId) {
    return toInteger16(controlId.size() > 3 ? controlId.substr(3) : std::string());
}

namespace {

// The argument a ribbon control hands on: a language button the id held in its slot (not the
// slot's index), every other nothing.
std::optional<std::string> ribbonArgument(const Command& command, int n) {
    if (!command.languageSlots) return std::nullopt;
    const auto slot =
        static_cast<std::size_t>(std::find(command.ribbon.begin(), command.ribbon.end(), n) - command.ribbon.begin());
    return std::to_string(currentLanguages()[slot]);
}

}  // namespace

UsageFamily ribbonFamily(int n) {
    if (n == 1018 || n == 1020 || n == 1021) return UsageFamily::agendaWizard;
    if (n >= 1027 && n <= 1029) return UsageFamily::myElements;
    if (n > 2000) return UsageFamily::slideWizard;
    if (n >= 1031) return UsageFamily::efficiencyTools;
    return UsageFamily::none;
}

bool runRibbonCommand(int n) {
    const Command* command = commandForControl(n);
    // A control of a family's range counts even where it runs nothing (a menu's own button).
    if (const char* counter = usageCounterSetting(command ? command->family : ribbonFamily(n)))
        raiseUsageCounter(counter);
    if (!command) return false;
    command->run(addInState().tools.get(), ribbonArgument(*command, n));
    return true;
}

void raiseNoSuchCommand(const std::string& name) {
    raiseError(errNoSuchMember, "Object doesn't support this property or method: " + name);
}

void runCommand(const Command& command, EfficiencyTools* tools, const std::optional<std::string>& argument) {
    if (command.run.takesText() != argument.has_value()) raiseNoSuchCommand(command.name);
    command.run(tools, argument);
}

void runCommand(EfficiencyTools* tools, const std::string& name, const std::optional<std::string>& argument) {
    const Command* command = findCommand(name);
    if (!command) raiseNoSuchCommand(name);
    runCommand(*command, tools, argument);
}

}  // namespace plorin
