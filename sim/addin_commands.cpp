// The scenario commands that drive the host and its add-ins: starting the host, connecting the
// add-ins, the ribbon and the command bars, and the answers for the boxes and dialogs they show.
#include <algorithm>

#include "host/command_bars.h"
#include "host/ribbon_host.h"
#include "platform/picture.h"
#include "platform/ui_timers.h"
#include "sim/bar_view.h"
#include "sim/ribbon_view.h"
#include "sim/simulator_state.h"

namespace sim {
namespace {

std::string outcomeText(host::RibbonHost::Outcome o) {
    using O = host::RibbonHost::Outcome;
    switch (o) {
        case O::done: return "";
        case O::failed: return "the add-in's callback failed; the host shows nothing";
        case O::notFound: return "no such control";
        case O::hidden: return "the control is hidden: nothing happens";
        case O::disabled: return "the control is disabled: nothing happens";
        case O::notClickable: return "that control cannot be clicked";
        case O::badItem: return "no such item";
    }
    return "";
}

std::string pictureSize(const host::RibbonPicture& p) {
    if (!p || p->width <= 0) return "no picture";
    return "picture " + std::to_string(p->width) + "x" + std::to_string(p->height);
}

// A gallery's items as the host shows them: index, label, picture.
void printGallery(Impl& sim, const std::string& id) {
    const auto* c = sim.host().Ribbon().control(id);
    if (!c) throw std::runtime_error("the ribbon has no control " + id);
    if (c->kind != "gallery" && c->kind != "dropDown")
        throw std::runtime_error(id + " is a " + c->kind + ", not a gallery");
    sim.out << "  " << sim.describeControl(id) << ": " << c->items.size() << " item(s)\n";
    for (std::size_t i = 0; i < c->items.size(); ++i)
        sim.out << "    " << i << ". " << c->items[i] << "  ("
                << pictureSize(i < c->itemImages.size() ? c->itemImages[i] : nullptr) << ")\n";
    for (const auto& f : c->failures) sim.out << "    ! " << f << "\n";
}

// A click, a choice or an opening, with what came of it. Only a control that is not there
// fails the scenario; a disabled or hidden one just does nothing, as for a user.
void report(Impl& sim, const std::string& id, host::RibbonHost::Outcome outcome) {
    if (outcome == host::RibbonHost::Outcome::notFound) throw std::runtime_error("the ribbon has no control " + id);
    const std::string text = outcomeText(outcome);
    if (!text.empty()) sim.out << "  " << id << ": " << text << "\n";
}

void cmdHost(Impl& sim, const Call& c) { sim.startHost(c.arg(1)); }

void cmdConnect(Impl& sim, const Call& c) {
    std::string progId = c.words.size() > 1 ? c.words[1] : "plorin.Connect";
    sim.host().COMAddIns().Item(progId).setConnect(c.name == "connect");
    sim.out << "  " << progId << (c.name == "connect" ? " connected" : " disconnected") << "\n";
    if (c.name == "connect")
        for (const auto& missing : sim.host().Ribbon().missingCallbacks(progId))
            sim.out << "  [ribbon] missing callback: " << missing << "\n";
}

void cmdAddins(Impl& sim, const Call&) {
    auto& list = sim.host().COMAddIns();
    for (int i = 1; i <= list.Count(); ++i)
        sim.out << "  " << list.Item(i).ProgId() << ": " << (list.Item(i).Connect() ? "connected" : "not connected")
                << "\n";
}

void cmdStartup(Impl& sim, const Call&) {
    const int started = sim.host().COMAddIns().startUp();
    sim.out << "  the host's start connected " << started << " add-in(s) and told them it is complete\n";
}

void cmdMacros(Impl& sim, const Call&) {
    for (auto& m : sim.host().macrosRun()) sim.out << "  " << m << "\n";
}

void cmdRibbon(Impl& sim, const Call& c) {
    printRibbon(sim.out, sim.host().Ribbon(), c.words.size() > 1 ? c.words[1] : std::string());
}

void cmdClick(Impl& sim, const Call& c) {
    const std::string id = resolveControl(sim.host().Ribbon(), c.arg(1));
    sim.out << "  click " << sim.describeControl(id) << "\n";
    report(sim, id, sim.host().Ribbon().click(id));
}

void cmdChoose(Impl& sim, const Call& c) {
    auto& ribbon = sim.host().Ribbon();
    const std::string id = resolveControl(ribbon, c.arg(1));
    int index = -1;
    if (isNumber(c.arg(2))) {
        index = std::stoi(c.words[2]);
    } else if (const auto* control = ribbon.control(id)) {
        for (std::size_t i = 0; i < control->items.size(); ++i)
            if (lower(control->items[i]) == lower(c.words[2])) index = static_cast<int>(i);
    }
    sim.out << "  choose item " << index << " of " << sim.describeControl(id) << "\n";
    report(sim, id, ribbon.choose(id, index));
}

void cmdMenu(Impl& sim, const Call& c) {
    auto& ribbon = sim.host().Ribbon();
    const std::string id = resolveControl(ribbon, c.arg(1));
    auto outcome = ribbon.openMenu(id);
    report(sim, id, outcome);
    if (outcome == host::RibbonHost::Outcome::done) printRibbon(sim.out, ribbon, id);
}

void cmdGallery(Impl& sim, const Call& c) {
    const std::string id = resolveControl(sim.host().Ribbon(), c.arg(1));
    printGallery(sim, id);
    if (c.words.size() < 3) return;
    // Four pictures a row, each in a cell of the largest one's size with a white margin.
    const auto& pictures = sim.host().Ribbon().control(id)->itemImages;
    int cellWidth = 1, cellHeight = 1;
    for (const auto& p : pictures)
        if (p) cellWidth = std::max(cellWidth, p->width), cellHeight = std::max(cellHeight, p->height);
    constexpr int kColumns = 4, kMargin = 8;
    const int count = static_cast<int>(pictures.size());
    const int columns = std::clamp(count, 1, kColumns), rows = std::max(1, (count + kColumns - 1) / kColumns);
    platform::Canvas sheet(columns * (cellWidth + kMargin) + kMargin, rows * (cellHeight + kMargin) + kMargin);
    sheet.fill(0xFFFFFFFF);
    for (int i = 0; i < count; ++i)
        if (const auto& p = pictures[static_cast<std::size_t>(i)])
            sheet.drawPicture(*p, kMargin + (i % kColumns) * (cellWidth + kMargin),
                              kMargin + (i / kColumns) * (cellHeight + kMargin), p->width, p->height);
    const platform::Picture picture = sheet.toPicture();
    if (!platform::savePng(picture, sim.resolvePath(c.words[2])))
        throw std::runtime_error("cannot write " + c.words[2]);
    sim.out << "  " << count << " picture(s) written to " << c.words[2] << " (" << picture.width << "x"
            << picture.height << ")\n";
}

void cmdBars(Impl& sim, const Call& c) {
    printBars(sim.out, sim.host().CommandBars(), c.words.size() > 1 ? c.words[1] : std::string());
}

void cmdBarexport(Impl& sim, const Call& c) {
    const platform::Picture picture = drawBar(sim.host().CommandBars(), c.arg(1));
    if (!platform::savePng(picture, sim.resolvePath(c.arg(2)))) throw std::runtime_error("cannot write " + c.words[2]);
    sim.out << "  bar \"" << c.words[1] << "\" written to " << c.words[2] << " (" << picture.width << "x"
            << picture.height << ")\n";
}

void cmdBarclick(Impl& sim, const Call& c) {
    auto& bars = sim.host().CommandBars();
    const auto button = resolveBarButton(bars, c.arg(1));
    sim.out << "  click " << barPath(bars, *button) << "\n";
    if (!button->Enabled() || !button->Visible())
        sim.out << "  the button is " << (button->Visible() ? "disabled" : "hidden") << ": nothing happens\n";
    else if (bars.click(*button) == 0)
        sim.out << "  no click event serves the tag \"" << button->Tag() << "\": nothing happens\n";
}

void cmdBarstyle(Impl& sim, const Call& c) {
    const auto dropdown = barDropdown(sim.host().CommandBars());
    int index = 0;
    if (isNumber(c.arg(1))) {
        index = std::stoi(c.words[1]);
    } else {
        for (int i = 1; i <= dropdown->ListCount(); ++i)
            if (lower(dropdown->List(i)) == lower(c.words[1])) index = i;
    }
    if (index < 1 || index > dropdown->ListCount())
        throw std::runtime_error("the drop-down has no item '" + c.words[1] + "'");
    sim.out << "  choose item " << index << " \"" << dropdown->List(index) << "\" of the style drop-down\n";
    dropdown->userSelect(index);
}

void cmdAnswer(Impl& sim, const Call& c) {
    for (std::size_t i = 1; i < c.words.size(); ++i) sim.driver.messageAnswers.push_back(parseAnswer(c.words[i]));
}

void cmdForm(Impl& sim, const Call& c) {
    if (c.words.size() == 2) {
        // The steps follow on lines of their own, up to "end".
        sim.openBlock = Impl::Block{c.words[1], {}};
        return;
    }
    sim.driver.queueSteps(c.arg(1), parseFormSteps(c.words, 2));
}

void cmdInput(Impl& sim, const Call& c) {
    const std::string how = lower(c.arg(1));
    if (how == "ok")
        sim.driver.inputQueue.push_back(
            {true, c.words.size() > 2 ? std::optional<std::string>(c.words[2]) : std::nullopt});
    else if (how == "cancel") sim.driver.inputQueue.push_back({false, std::nullopt});
    else throw std::runtime_error("input ok [TEXT] | input cancel");
}

void cmdFile(Impl& sim, const Call& c) {
    const std::string how = lower(c.arg(1));
    if (how == "ok") sim.driver.fileAnswers.emplace_back(sim.resolvePath(c.arg(2)));
    else if (how == "cancel") sim.driver.fileAnswers.emplace_back(std::nullopt);
    else throw std::runtime_error("file ok FILE | file cancel");
}

void cmdHelpmode(Impl& sim, const Call& c) {
    const std::string how = c.arg(1);
    if (how == "on") {
        sim.keys.press(platform::VK_CONTROL);
        sim.keys.press(platform::VK_SHIFT);
    } else if (how == "off") {
        sim.keys.release(platform::VK_CONTROL);
        sim.keys.release(platform::VK_SHIFT);
    } else {
        throw std::runtime_error("helpmode on|off");
    }
    platform::timerClock().advance(100);
    sim.out << "  Ctrl and Shift " << (how == "on" ? "held down" : "let up") << "\n";
}

}  // namespace

bool continueBlock(Impl& sim, const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return true;
    const std::string step = line.substr(first);
    sim.out << ">   " << step << "\n";
    if (lower(step) == "end") {
        if (sim.openBlock->steps.empty()) {
            sim.out << "  ERROR: a dialog needs at least one step\n";
            sim.openBlock.reset();
            return false;
        }
        sim.driver.queueSteps(sim.openBlock->form, std::move(sim.openBlock->steps));
        sim.openBlock.reset();
        return true;
    }
    try {
        for (auto& parsed : parseFormSteps(split(step), 0)) sim.openBlock->steps.push_back(std::move(parsed));
    } catch (const std::exception& e) {
        sim.out << "  ERROR: " << e.what() << "\n";
        sim.openBlock.reset();
        return false;
    }
    return true;
}

const std::vector<Command>& addinCommands() {
    static const std::vector<Command> commands = {
        {"host", "host VERSION", "start the host with that version (\"11.0\", \"14.0\", ...)", cmdHost},
        {"connect", "connect [PROGID]", "connect an add-in (default plorin.Connect)", cmdConnect},
        {"disconnect", "disconnect [PROGID]", "disconnect it", cmdConnect},
        {"addins", "addins", "list the COM add-ins", cmdAddins},
        {"startup", "startup",
         "the host's own start: connect every registered add-in, then tell each that the start is complete",
         cmdStartup},
        {"macros", "macros", "list the macros the host ran", cmdMacros},
        {"ribbon", "ribbon [ID|LABEL]", "print the ribbon's controls and their state", cmdRibbon},
        {"click", "click ID|LABEL", "click a ribbon control (a toggle button toggles)", cmdClick},
        {"choose", "choose ID|LABEL INDEX|ITEM", "choose an item of a drop-down or gallery", cmdChoose},
        {"menu", "menu ID|LABEL", "open a dynamic menu and print what it holds", cmdMenu},
        {"gallery", "gallery ID|LABEL [FILE.png]",
         "list a gallery's items (open its menu first) with their pictures; with FILE, also write their pictures "
         "side by side into it as a contact sheet",
         cmdGallery},
        {"bars", "bars [NAME]",
         "print the command bars (hosts 9.0-11.0) as a tree; \"icon 16x16 with mask\" marks a button's picture",
         cmdBars},
        {"barexport", "barexport NAME FILE.png",
         "draw the command bar whose name holds NAME as the user sees it (each button's picture) into a PNG file",
         cmdBarexport},
        {"barclick", "barclick TOOLID|CAPTION|PATH",
         "click a command-bar button; PATH is captions joined by \"/\" (\"Tools/Settings\", "
         "\"My Elements/Miscellaneous/Logo\"); \"bar\" is the same command",
         cmdBarclick},
        {"bar", "", "", cmdBarclick},
        {"barstyle", "barstyle INDEX|ITEM", "pick an item of the command bars' style drop-down (from 1)", cmdBarstyle},
        {"answer", "answer ok|cancel|yes|no|abort|retry|ignore...",
         "queue answers for the next message boxes; an answer that is no button of its box closes the box as its "
         "close box does and fails the scenario",
         cmdAnswer},
        {"form", "form NAME STEP...",
         "queue the steps for the next showing of dialog NAME (\"form NAME\" alone: the steps follow on lines "
         "of their own, one or more a line, up to a line \"end\"); the dialog steps are listed below; a step "
         "naming no control of the dialog closes it and fails the scenario",
         cmdForm},
        {"input", "input ok [TEXT] | input cancel",
         "queue the answer for the next input box: OK with TEXT typed, OK on the offered text, or Cancel", cmdInput},
        {"file", "file ok FILE | file cancel",
         "queue the answer for the next file dialog (a relative FILE lies in the sandbox, as for open and save)",
         cmdFile},
        {"helpmode", "helpmode on|off",
         "hold Ctrl and Shift down (on) or let them up (off) and let the timers run: on a command-bar host "
         "a bar click then opens the button's help instead of its command",
         cmdHelpmode},
    };
    return commands;
}

}  // namespace sim
