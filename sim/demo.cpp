// The built-in demo: the tour the simulator runs when given no scenario.
#include "sim/simulator.h"

namespace sim {

std::string builtInDemo(const std::string& picturesFolder) {
    // Pictures go where the user can open them; the scenario quotes the paths.
    const auto picture = [&](const char* name) { return "\"" + picturesFolder + name + "\""; };
    return "# A short tour of Varnotel for presentations. It runs from a copy of the installation\n"
           "# (the sandbox), so nothing it adds stays; its pictures go to the pictures folder.\n"
           "sandbox\n"
           "echo == 1. The ribbon: the add-in's tab on a host that draws one\n"
           "host 14.0\n"
           "connect\n"
           "new\n"
           "slide\n"
           "choose vn_1025 \"Corporate Blue\"\n"
           "echo Nothing is selected yet: the shape commands wait for a selection.\n"
           "ribbon Align\n"
           "expect /Align top +no +yes /\n"
           "echo\n"
           "echo == 2. A deck tidied with the shape commands\n"
           "shape rounded 60 90 210 110 \"Plan\"\n"
           "shape rounded 300 130 170 150 \"Build\"\n"
           "shape rounded 500 105 190 90 \"Launch\"\n"
           "fill 2 #70AD47\n"
           "shape rightarrow 80 330 180 70\n"
           "flip 4 horizontal\n"
           "export 1 " +
           picture("tidy-before.png") +
           "\n"
           "echo Three boxes selected, the last one the master: same height, tops aligned, stacked.\n"
           "select shapes 1 2 3\n"
           "click \"Same height\"\n"
           "click \"Align top\"\n"
           "click \"Stack horizontally\"\n"
           "click \"Same corners\"\n"
           "shapes\n"
           "expect /1\\. AutoShape .* top 105\\.00 .*height 90\\.00/\n"
           "echo The arrow below, with the first box selected last: same width, lefts aligned.\n"
           "select shapes 4 1\n"
           "click \"Same width\"\n"
           "click \"Align left\"\n"
           "shapes\n"
           "expect /4\\. AutoShape .* left 120\\.00 .*width 210\\.00/\n"
           "export 1 " +
           picture("tidy-after.png") +
           "\n"
           "echo The slide in the black-and-white view: white background, black outlines around white fills.\n"
           "select slides 1\n"
           "form BlackWhiteMode choose cbBack White choose cbShapes \"Black with White Fill\" click btnOK\n"
           "answer ok\n"
           "click vn_1110\n"
           "expect set to 'White' mode, all shapes on the selected slides have been set to 'Black with White Fill'\n"
           "export 1 " +
           picture("black-white.png") +
           " 1 blackwhite\n"
           "echo\n"
           "echo == 3. An agenda of four items, generated into agenda slides\n"
           "answer ok\n"
           "form AgendaWizard\n"
           "  text tbAgendaItem \"Welcome\" text tbDuration 10\n"
           "  click btnAddItem text tbAgendaItem \"Market review\" text tbResponsible Sales text tbDuration 45\n"
           "  click btnAddItem text tbAgendaItem \"Coffee break\" check cbBreak 1 text tbDuration 15\n"
           "  click btnAddItem text tbAgendaItem \"Next steps\" text tbDuration 20\n"
           "  check cbShowPageNumbers 1\n"
           "  click btnOK\n"
           "end\n"
           "click \"Agenda Wizard\"\n"
           "expect New agenda slides have been inserted at the end of the presentation.\n"
           "shapes 3\n"
           "expect Market review\n"
           "export 3 " +
           picture("agenda.png") +
           "\n"
           "echo\n"
           "echo == 4. The Slide Wizard: a gallery of ready-made slides, a thumbnail each\n"
           "slide\n"
           "menu vn_2001\n"
           "gallery slideWizard_1_1 " +
           picture("gallery.png") +
           "\n"
           "choose slideWizard_1_1 \"Four steps\"\n"
           "expect choose item\n"
           "disconnect\n"
           "echo\n"
           "echo == 5. The same add-in on host 11.0, which shows command bars instead of a ribbon\n"
           "host 11.0\n"
           "connect\n"
           "new\n"
           "slide\n"
           "shape rectangle 60 80 200 100 \"Master\"\n"
           "shape rectangle 300 200 120 60 \"Follower\"\n"
           "echo With two shapes selected the bar's shape buttons are enabled; one aligns the follower to the master, "
           "selected last.\n"
           "select shapes 2 1\n"
           "barexport \"Efficiency Tools\" " +
           picture("command-bar.png") +
           "\n"
           "barclick \"Align left to master left\"\n"
           "shapes\n"
           "expect /left 60\\.00 top 200\\.00 .*\"Follower\"/\n"
           "disconnect\n"
           "echo\n"
           "echo == 6. A check for updates against the local update server\n"
           "set autoUpdateProgramVersion 1.0.0.0\n"
           "set autoUpdateReminder 0\n"
           "updateserver \"programVersion:1.0.1.0;314573;customizationVersion:0;0;\"\n"
           "host 14.0\n"
           "startup\n"
           "echo A second after the start the update add-in asks the server and offers 1.0.1.0.\n"
           "form Install check obOptions(1) 1 click btnOK\n"
           "wait 1000\n"
           "expect Remind me tomorrow\n"
           "echo\n"
           "echo The pictures are in " +
           picturesFolder + "\n";
}

}  // namespace sim
