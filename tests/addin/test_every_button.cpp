// Every ribbon and command-bar button clicked under each selection a user commonly makes, on
// each host family: no click may end in the add-in's error dialog. Each click gets a deck of
// its own, so that what one command did cannot hide or cause another's failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "addin/addin_state.h"
#include "addin/bar_front_end.h"
#include "addin/connect.h"
#include "addin/host_events.h"
#include "core/errors.h"
#include "core/registry.h"
#include "host/command_bars.h"
#include "host/ribbon_host.h"
#include "host/text.h"
#include "platform/picture.h"
#include "tests/core/core_fixture.h"
#include "tests/support/file_reading.h"

namespace {

using testing_core::CoreFixture;

// The selections of the sweep, each made on a fresh deck.
enum class Selected {
    nothing,
    shape,
    twoShapes,
    group,
    table,
    text,
    tableText,
    notesText,
    thumbnailSlides,
    sorterSlides,
    sorterNothing,
    noPresentation
};

const char* nameOf(Selected s) {
    switch (s) {
        case Selected::nothing: return "nothing selected";
        case Selected::shape: return "one shape";
        case Selected::twoShapes: return "two shapes";
        case Selected::group: return "a group";
        case Selected::table: return "a table";
        case Selected::text: return "text";
        case Selected::tableText: return "text in a table";
        case Selected::thumbnailSlides: return "slides in the thumbnails";
        case Selected::notesText: return "notes text";
        case Selected::sorterSlides: return "slides in the sorter";
        case Selected::sorterNothing: return "nothing in the sorter";
        case Selected::noPresentation: return "no presentation";
    }
    return "";
}

constexpr Selected kSelections[] = {Selected::nothing,      Selected::shape,         Selected::twoShapes,
                                    Selected::group,        Selected::table,         Selected::text,
                                    Selected::tableText,    Selected::notesText,     Selected::thumbnailSlides,
                                    Selected::sorterSlides, Selected::sorterNothing, Selected::noPresentation};

class EveryButton : public CoreFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The shipped ribbon and sample library, with every picture there.
        installShippedRibbonAndLibrary();
        const platform::Picture dot{1, 1, {0xFF000000u}, ""};
        const std::string xml = test_support::readFile(root + "program/ui/plorinUI.xml");
        const std::regex id("id=\"(vn_[0-9]+)\"");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), id); it != std::sregex_iterator(); ++it)
            platform::savePng(dot, root + "program/ui/" + (*it)[1].str() + ".png");
        // Everything the bars and the ribbon can hold: two languages, custom colours.
        plorin::setRegistry("languages", "1033;0;1031", "");
        plorin::setRegistry("customColors", "#FF0000", "");

        // Questions answered as the user who goes ahead would; every dialog closed as it opens.
        driver.onUnansweredMessage = [](const platform::MessageBoxCall& m) {
            switch (m.style & 0xF) {
                case platform::vbYesNo:
                case platform::vbYesNoCancel: return platform::vbYes;
                case platform::vbOKOnly:
                case platform::vbOKCancel: return platform::vbOK;
                default: return platform::vbCancel;
            }
        };
        driver.onUnscriptedForm = [](platform::Form&) {};

        startHost(GetParam());
        app->COMAddIns().add(plorin::kProgId, "Varnotel", [] { return std::make_unique<plorin::Connect>(); });
        app->COMAddIns().Item(plorin::kProgId).setConnect(true);
        ribbonHost = plorin::addInState().controls == nullptr;
        if (ribbonHost) app->Ribbon().showTabOf("vn_1001");
        plorin::reportedErrors().clear();
    }
    void TearDown() override {
        app->COMAddIns().Item(plorin::kProgId).setConnect(false);
        CoreFixture::TearDown();
    }

    // Closes what the last click left and makes the selection on a new deck of three slides:
    // a text box, a group and a table on slide 1, speaker notes on each.
    void prepare(Selected s) {
        // A file dialog is answered with a new file of the test's own.
        driver.fileAnswers = {root + "tmp/saved" + std::to_string(++files) + ".ppt"};
        while (app->Presentations().Count() > 0) app->Presentations().Item(1)->Close();
        if (s == Selected::noPresentation) return;
        auto deck = app->Presentations().Add(true);
        for (int i = 1; i <= 3; ++i) {
            auto slide = deck->Slides().Add(i, 12);
            slide->NotesPage().Item(1)->Shapes().Item(1)->TextFrame().TextRange().setText("Say it");
        }
        auto slide = deck->Slides().Item(1);
        auto box = slide->Shapes().AddShape(1, 10, 10, 200, 50);
        box->TextFrame().TextRange().setText("Three short words");
        auto a = slide->Shapes().AddShape(1, 10, 100, 50, 50), b = slide->Shapes().AddShape(1, 100, 100, 50, 50);
        auto group = host::ShapeRange({a, b}).Group();
        auto table = slide->Shapes().AddTable(2, 2, 300, 100, 200, 100);
        auto chevron = slide->Shapes().AddShape(host::msoShapeChevron, 10, 300, 100, 50);
        auto& window = *app->ActiveWindow();
        window.showSlide(slide);
        switch (s) {
            case Selected::nothing: window.selectNone(); break;
            case Selected::shape: window.selectShapes({box}); break;
            case Selected::twoShapes: window.selectShapes({box, chevron}); break;
            case Selected::group: window.selectShapes({group}); break;
            case Selected::table: window.selectShapes({table}); break;
            case Selected::text: window.selectText(box, 1, 5); break;
            case Selected::tableText: window.selectText(table, 1, 0); break;
            case Selected::thumbnailSlides:
                window.setViewType(host::ppViewThumbnails);
                window.selectSlides({slide, deck->Slides().Item(2)});
                break;
            case Selected::notesText:
                window.selectText(slide->NotesPage().Item(1)->Shapes().Item(1), 1, 3);
                window.Panes().Item(3).Activate();
                break;
            case Selected::sorterSlides:
                window.setViewType(host::ppViewSlideSorter);
                window.selectSlides({slide, deck->Slides().Item(2)});
                break;
            case Selected::sorterNothing:
                window.setViewType(host::ppViewSlideSorter);
                window.selectNone();
                break;
            case Selected::noPresentation: break;
        }
        // What the user sees enabled follows the selection as it now stands.
        plorin::addInState().events->toggle();
    }

    // Where a bar button sits: its bar, the popups leading to it, its caption.
    using BarPath = std::vector<std::string>;

    std::vector<BarPath> barButtons() {
        std::vector<BarPath> out;
        std::function<void(const host::CommandBarControls&, BarPath)> walk = [&](const host::CommandBarControls& cs,
                                                                                 BarPath path) {
            for (const auto& c : cs.all()) {
                BarPath here = path;
                here.push_back(c->Caption());
                if (auto* p = dynamic_cast<host::CommandBarPopup*>(c.get())) walk(p->Controls(), here);
                // The host's own commands are its own.
                if (dynamic_cast<host::CommandBarButton*>(c.get()) && !c->Tag().empty()) out.push_back(here);
            }
        };
        for (const auto& bar : app->CommandBars().all()) walk(bar->Controls(), {bar->Name()});
        return out;
    }

    // The button as it is now, or nullptr when it does not show or cannot be clicked.
    host::CommandBarButton* findBarButton(const BarPath& path) {
        std::shared_ptr<host::CommandBarControl> c;
        try {
            c = app->CommandBars().Item(path[0])->Controls().Item(path[1]);
            for (std::size_t i = 2; i < path.size(); ++i)
                c = dynamic_cast<host::CommandBarPopup&>(*c).Controls().Item(path[i]);
        } catch (...) {
            return nullptr;
        }
        if (!c->Visible() || !c->Enabled()) return nullptr;
        return dynamic_cast<host::CommandBarButton*>(c.get());
    }

    // The ribbon's buttons by id, and its galleries (the library menus' items) as "id#0": their
    // first item is chosen.
    std::vector<std::string> ribbonButtons() {
        prepare(Selected::shape);  // the copyright menu needs a window
        openMenus();
        std::vector<std::string> out;
        for (const auto* c : app->Ribbon().controls()) {
            if (c->kind == "button" || c->kind == "toggleButton") out.push_back(c->id);
            if (c->kind == "gallery") out.push_back(c->id + "#0");
        }
        return out;
    }
    // Buttons and galleries in a dynamic menu are there once it is opened.
    void openMenus() {
        for (const char* menu : {"vn_2001", "vn_1027", "vn_1105"}) app->Ribbon().openMenu(menu);
    }

    bool ribbonHost = false;
    int files = 0;
};

TEST_P(EveryButton, NoClickUnderAnySelectionEndsInTheErrorDialog) {
    std::vector<std::string> failed;
    int clicked = 0;
    const auto clickWith = [&](Selected s, const std::string& what, const std::function<bool()>& click) {
        prepare(s);
        plorin::reportedErrors().clear();
        if (!click()) return;
        ++clicked;
        for (const auto& r : plorin::reportedErrors())
            failed.push_back(what + " with " + nameOf(s) + ": " + r.location + " - " + r.error.Description);
    };
    if (ribbonHost) {
        using Outcome = host::RibbonHost::Outcome;
        for (const std::string& id : ribbonButtons())
            for (Selected s : kSelections)
                clickWith(s, id, [&] {
                    openMenus();
                    const bool gallery = id.ends_with("#0");
                    const Outcome r =
                        gallery ? app->Ribbon().choose(id.substr(0, id.size() - 2), 0) : app->Ribbon().click(id);
                    return r != Outcome::disabled && r != Outcome::hidden && r != Outcome::notFound;
                });
    } else {
        for (const BarPath& path : barButtons())
            for (Selected s : kSelections)
                clickWith(s, path.back(), [&] {
                    host::CommandBarButton* b = findBarButton(path);
                    if (b) app->CommandBars().click(*b);
                    return b != nullptr;
                });
    }
    EXPECT_GT(clicked, 300) << "the sweep reached the buttons";
    EXPECT_EQ(failed, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Hosts, EveryButton, ::testing::Values("9.0", "10.0", "11.0", "12.0", "14.0"),
                         [](const auto& info) {
                             std::string name = std::string("Host") + info.param;
                             name.erase(name.find('.'), 1);
                             return name;
                         });

}  // namespace
