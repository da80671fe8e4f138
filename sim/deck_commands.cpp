// The scenario commands that drive the deck: presentations and their windows, slides, views and
// panes, shapes and their text, and what there is to see of them.
#include <algorithm>
#include <iomanip>
#include <map>
#include <sstream>

#include "host/autoshape.h"
#include "host/command_bars.h"
#include "host/render.h"
#include "host/table.h"
#include "host/text.h"
#include "host/timeline.h"
#include "platform/picture.h"
#include "sim/simulator_state.h"

namespace sim {
namespace {

std::string fmt(float v) {
    std::ostringstream o;
    o.imbue(std::locale::classic());
    o << std::fixed << std::setprecision(2) << v;
    return o.str();
}

// A language id as printed: mixed when the characters differ.
std::string languageText(int language) { return language > 0 ? std::to_string(language) : "mixed"; }

// Shape kinds by name: AutoShapes (shape type 1 with an AutoShape type) and other shape types.
struct ShapeKind {
    int type;
    int autoShapeType;
};

const std::map<std::string, ShapeKind>& shapeKinds() {
    static const std::map<std::string, ShapeKind> kinds = {
        {"rectangle", {host::msoAutoShape, host::msoShapeRectangle}},
        {"rounded", {host::msoAutoShape, host::msoShapeRoundedRectangle}},
        {"oval", {host::msoAutoShape, host::msoShapeOval}},
        {"rightarrow", {host::msoAutoShape, host::msoShapeRightArrow}},
        {"leftarrow", {host::msoAutoShape, host::msoShapeLeftArrow}},
        {"uparrow", {host::msoAutoShape, host::msoShapeUpArrow}},
        {"downarrow", {host::msoAutoShape, host::msoShapeDownArrow}},
        {"pentagon", {host::msoAutoShape, host::msoShapePentagon}},
        {"chevron", {host::msoAutoShape, host::msoShapeChevron}},
        {"textbox", {host::msoTextBox, 1}},
        {"placeholder", {host::msoPlaceholder, 1}},
        {"picture", {host::msoPicture, 1}},
        {"line", {host::msoLine, 1}},
    };
    return kinds;
}

const std::map<std::string, int>& viewTypes() {
    static const std::map<std::string, int> views = {
        {"slide", host::ppViewSlide},     {"master", host::ppViewSlideMaster}, {"notes", host::ppViewNotesPage},
        {"outline", host::ppViewOutline}, {"sorter", host::ppViewSlideSorter}, {"normal", host::ppViewNormal},
    };
    return views;
}

// Scenario text: \r (or \n) ends a paragraph, \v breaks a line inside one, \\ is a backslash.
std::string scenarioText(const std::string& raw) {
    return unescaped(raw, [](char c) { return c == 'r' || c == 'n' ? '\r' : c == 'v' ? '\v' : c; });
}

// Each paragraph with its level and first character's size, then as an indented outline.
void printParagraphs(Impl& sim, host::Shape& shape) {
    const host::TextRange all = shape.TextFrame().TextRange();
    const int count = all.Paragraphs().Count();
    if (count == 0) sim.out << "  (no text)\n";
    for (int i = 1; i <= count; ++i) {
        const host::TextRange p = all.Paragraphs(i);
        std::string text = p.Text();
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const int level = p.IndentLevel();
        sim.out << "  " << i << ". level " << level << ", " << fmt(p.Characters(1, 1).Font().Size()) << " pt  |"
                << std::string(static_cast<std::size_t>(2 * level), ' ') << "- " << visibleText(text) << "\n";
    }
}

// The frame: its inner margins in points and centimetres, fit and wrap, and the language.
void printFrame(Impl& sim, const std::string& label, host::Shape& shape) {
    const host::TextFrame f = shape.TextFrame();
    auto side = [](float points) { return fmt(points) + " (" + fmt(static_cast<float>(points / 28.35)) + " cm)"; };
    sim.out << "  " << label << ": margins left " << side(f.MarginLeft()) << " top " << side(f.MarginTop()) << " right "
            << side(f.MarginRight()) << " bottom " << side(f.MarginBottom()) << "\n"
            << "    fit shape to text " << (f.AutoSize() == host::ppAutoSizeShapeToFitText ? "on" : "off")
            << ", wrap text " << (f.WordWrap() == host::msoFalse ? "off" : "on") << ", language "
            << languageText(f.TextRange().LanguageID()) << "\n";
}

// The notes page of a slide: each shape's text and language.
void printNotes(Impl& sim, const std::shared_ptr<host::Slide>& s) {
    const auto page = s->NotesPage().Item(1);
    sim.out << "  notes of slide " << s->SlideIndex() << ":\n";
    int i = 0;
    for (auto& sh : page->Shapes().all()) {
        ++i;
        if (sh->HasTextFrame() == host::msoFalse) continue;
        const host::TextRange text = sh->TextFrame().TextRange();
        sim.out << "    " << i << ". \"" << visibleText(text.Text()) << "\" language "
                << languageText(text.LanguageID()) << "\n";
    }
}

void printRuler(Impl& sim, host::Shape& shape) {
    const host::RulerLevels levels = shape.TextFrame().Ruler().Levels();
    for (int n = 1; n <= levels.Count(); ++n)
        sim.out << "  level " << n << ": first " << fmt(levels.Item(n).FirstMargin()) << " left "
                << fmt(levels.Item(n).LeftMargin()) << "\n";
}

// One shape on a line, then a group's members and a table's cells below it, indented.
void printShape(Impl& sim, const std::string& number, host::Shape& sh, std::size_t indent) {
    sim.out << std::string(indent, ' ') << number << ". " << (sh.Name().empty() ? "shape" : sh.Name()) << " type "
            << sh.Type() << "/" << sh.AutoShapeType() << " left " << fmt(sh.Left()) << " top " << fmt(sh.Top())
            << " width " << fmt(sh.Width()) << " height " << fmt(sh.Height()) << " rotation " << fmt(sh.Rotation());
    if (sh.HasTextFrame() == host::msoTrue) {
        const std::string text = sh.TextFrame().TextRange().Text();
        if (!text.empty()) {
            sim.out << " text \"" << visibleText(text) << "\" language "
                    << languageText(sh.TextFrame().TextRange().LanguageID());
        }
    }
    if (sh.Visible() == host::msoFalse) sim.out << " hidden";
    if (sh.BlackWhiteMode() != host::msoBlackWhiteAutomatic) sim.out << " black-and-white mode " << sh.BlackWhiteMode();
    for (auto& [name, value] : sh.Tags().all()) sim.out << " tag " << name << "=\"" << value << "\"";
    if (sh.Fill().Visible() == host::msoTrue && sh.Type() != host::msoGroup)
        sim.out << " fill " << colourText(sh.Fill().ForeColor().RGB());
    if (sh.HorizontalFlip() == host::msoTrue) sim.out << " flipped horizontally";
    if (sh.VerticalFlip() == host::msoTrue) sim.out << " flipped vertically";
    if (sh.HasTable() == host::msoTrue) {
        const host::Table table = sh.Table();
        sim.out << " table " << table.Rows().Count() << "x" << table.Columns().Count() << "\n";
        for (int r = 1; r <= table.Rows().Count(); ++r)
            for (int c = 1; c <= table.Columns().Count(); ++c) {
                const std::string text = table.Cell(r, c).Shape()->TextFrame().TextRange().Text();
                if (!text.empty())
                    sim.out << std::string(indent + 3, ' ') << "cell (" << r << ", " << c << ") \"" << visibleText(text)
                            << "\"\n";
            }
        return;
    }
    sim.out << "\n";
    if (sh.Type() != host::msoGroup) return;
    int m = 0;
    const host::ShapeRange members = sh.GroupItems();
    for (const auto& member : members.all()) printShape(sim, number + "." + std::to_string(++m), *member, indent + 3);
}

void printShapeList(Impl& sim, host::Slide& slide) {
    int i = 0;
    for (auto& sh : slide.Shapes().all()) printShape(sim, std::to_string(++i), *sh, 4);
}

void printShapes(Impl& sim, const std::shared_ptr<host::Slide>& s) {
    sim.out << "  slide " << s->SlideIndex() << " (id " << s->SlideID() << "):";
    if (s->Background().BlackWhiteMode() != host::msoBlackWhiteAutomatic)
        sim.out << " background black-and-white mode " << s->Background().BlackWhiteMode();
    sim.out << "\n";
    printShapeList(sim, *s);
}

// Every design with the shapes of its slide master and title master.
void printMasters(Impl& sim) {
    auto p = sim.host().ActivePresentation();
    for (int d = 1; d <= p->Designs().Count(); ++d) {
        auto design = p->Designs().Item(d);
        sim.out << "  design " << d << " \"" << design->Name() << "\" slide master:\n";
        printShapeList(sim, *design->SlideMaster());
        if (design->HasTitleMaster() == host::msoTrue) {
            sim.out << "  design " << d << " \"" << design->Name() << "\" title master:\n";
            printShapeList(sim, *design->TitleMaster());
        }
    }
}

void cmdNew(Impl& sim, const Call&) {
    auto p = sim.host().Presentations().Add(true);
    sim.out << "  new presentation " << p->Name() << "\n";
}

void cmdOpen(Impl& sim, const Call& c) {
    auto p = sim.host().Presentations().Open(sim.resolvePath(c.arg(1)));
    sim.out << "  opened " << sim.driver.shown(p->FullName()) << " with " << p->Slides().Count() << " slide(s)\n";
}

void cmdSave(Impl& sim, const Call& c) {
    auto p = sim.host().ActivePresentation();
    // A save marks the presentation saved; one an add-in cancels leaves it as it was.
    const bool wasSaved = p->Saved();
    p->setSaved(false);
    try {
        if (c.words.size() > 1) p->SaveAs(sim.resolvePath(c.words[1]));
        else p->Save();
    } catch (...) {
        if (!p->closed()) p->setSaved(wasSaved);
        throw;
    }
    if (p->closed()) {
        sim.out << "  the presentation was closed while saving\n";
    } else if (!p->Saved()) {
        p->setSaved(wasSaved);
        sim.out << "  not saved: the save was cancelled\n";
    } else {
        sim.out << "  saved as " << sim.driver.shown(p->FullName()) << "\n";
    }
}

void cmdClose(Impl& sim, const Call&) {
    sim.host().ActivePresentation()->Close();
    sim.out << "  closed";
    if (sim.host().Windows().Count() > 0) sim.out << "; " << sim.host().ActivePresentation()->Name() << " is active";
    sim.out << "\n";
}

void cmdActivate(Impl& sim, const Call& c) {
    // By place in the list of presentations, or by name.
    const std::string which = c.arg(1);
    std::shared_ptr<host::Presentation> p;
    if (isNumber(which)) {
        p = sim.host().Presentations().Item(std::stoi(which));
    } else {
        for (const auto& candidate : sim.host().Presentations().all())
            if (lower(candidate->Name()) == lower(which)) p = candidate;
    }
    if (!p) throw std::runtime_error("no open presentation is called '" + which + "'");
    for (const auto& w : sim.host().Windows().all())
        if (&w->Presentation() == p.get()) {
            w->Activate();
            sim.out << "  " << p->Name() << " is active\n";
            return;
        }
    throw std::runtime_error(p->Name() + " has no window");
}

void cmdPresentations(Impl& sim, const Call&) {
    for (const auto& p : sim.host().Presentations().all()) {
        sim.out << "  " << sim.driver.shown(p->FullName()) << ": " << p->Slides().Count() << " slide(s):";
        for (const auto& slide : p->Slides().all()) sim.out << " id " << slide->SlideID();
        sim.out << "\n";
    }
}

void cmdPrint(Impl& sim, const Call&) {
    auto p = sim.host().ActivePresentation();
    sim.host().printPresentation(*p);
    sim.out << "  " << p->Name() << " printed\n";
}

void cmdSlideshow(Impl& sim, const Call& c) {
    const std::string how = lower(c.arg(1));
    if (how == "start") {
        sim.inputsBeforeShow = sim.keys.injected.size();
        sim.host().beginSlideShow();
        sim.out << "  the slide show runs\n";
    } else if (how == "end") {
        sim.host().endSlideShow();
        sim.out << "  the slide show ended; the add-ins sent " << sim.keys.injected.size() - sim.inputsBeforeShow
                << " mouse input(s) to the desktop during it\n";
    } else {
        throw std::runtime_error("slideshow start|end");
    }
}

void cmdSlide(Impl& sim, const Call& c) {
    auto p = sim.host().ActivePresentation();
    int layout = c.words.size() > 1 ? std::stoi(c.words[1]) : 12;
    auto s = p->Slides().Add(p->Slides().Count() + 1, layout);
    sim.window().showSlide(s);
    sim.out << "  slide " << s->SlideIndex() << " added (id " << s->SlideID() << ")\n";
}

void cmdMove(Impl& sim, const Call& c) {
    auto s = sim.slideNumber(c.arg(1));
    s->MoveTo(std::stoi(c.arg(2)));
    sim.out << "  slide " << c.words[1] << " moved to " << s->SlideIndex() << "\n";
}

void cmdShow(Impl& sim, const Call& c) {
    sim.window().showSlide(sim.slideNumber(c.arg(1)));
    sim.out << "  slide " << c.words[1] << " shown\n";
}

void cmdView(Impl& sim, const Call& c) {
    std::string v = lower(c.arg(1));
    auto it = viewTypes().find(v);
    sim.window().setViewType(it != viewTypes().end() ? it->second : std::stoi(v));
    sim.out << "  view " << sim.window().ViewType() << "\n";
}

void cmdPane(Impl& sim, const Call& c) {
    host::Pane& pane = sim.window().Panes().Item(std::stoi(c.arg(1)));
    pane.Activate();
    sim.out << "  pane " << c.words[1] << " (view " << pane.ViewType() << ") active\n";
}

void cmdDesign(Impl& sim, const Call& c) {
    auto p = sim.host().ActivePresentation();
    auto design = p->Designs().Add(c.arg(1));
    if (c.words.size() > 2 && lower(c.words[2]) == "title") design->AddTitleMaster();
    sim.out << "  design " << p->Designs().Count() << " added\n";
}

void cmdMaster(Impl& sim, const Call& c) {
    auto design = sim.host().ActivePresentation()->Designs().Item(std::stoi(c.arg(1)));
    auto box = design->SlideMaster()->Shapes().AddTextbox(1, c.num(2), c.num(3), c.num(4), c.num(5));
    if (c.words.size() > 6) box->TextFrame().TextRange().setText(c.words[6]);
    sim.out << "  master shape " << design->SlideMaster()->Shapes().Count() << " added\n";
}

void cmdShape(Impl& sim, const Call& c) {
    std::string kind = lower(c.arg(1));
    auto it = shapeKinds().find(kind);
    ShapeKind k{host::msoAutoShape, 0};
    if (it != shapeKinds().end()) {
        k = it->second;
    } else if (auto slash = kind.find('/');
               slash != std::string::npos && isNumber(kind.substr(0, slash)) && isNumber(kind.substr(slash + 1))) {
        k = {std::stoi(kind.substr(0, slash)), std::stoi(kind.substr(slash + 1))};
    } else if (isNumber(kind)) {
        k.autoShapeType = std::stoi(kind);
    } else {
        std::string known;
        for (const auto& [name, _] : shapeKinds()) known += (known.empty() ? "" : ", ") + name;
        throw std::runtime_error("no shape kind is called '" + c.words[1] + "' (" + known +
                                 ", an AutoShape type number, or TYPE/AUTOSHAPETYPE)");
    }
    auto s = sim.slide();
    auto sh = k.type == host::msoAutoShape
                  ? s->Shapes().AddShape(k.autoShapeType, c.num(2), c.num(3), c.num(4), c.num(5))
                  : s->Shapes().addOfType(k.type, k.autoShapeType, c.num(2), c.num(3), c.num(4), c.num(5));
    std::size_t next = 6;
    if (c.words.size() > next && isNumber(c.words[next])) sh->setRotation(c.num(next++));
    if (c.words.size() > next) sh->TextFrame().TextRange().setText(c.words[next]);
    sim.out << "  shape " << s->Shapes().Count() << " added\n";
}

void cmdGroup(Impl& sim, const Call& c) {
    std::vector<std::shared_ptr<host::Shape>> members;
    for (std::size_t i = 1; i < c.words.size(); ++i)
        members.push_back(sim.slide()->Shapes().Item(std::stoi(c.words[i])));
    if (members.size() < 2) throw std::runtime_error("'group' needs two shapes or more (see --help)");
    const auto group = host::ShapeRange(members).Group();
    sim.out << "  shape " << group->ZOrderPosition() << " is the group of " << members.size() << " shapes\n";
}

void cmdTable(Impl& sim, const Call& c) {
    const int rows = std::stoi(c.arg(1)), columns = std::stoi(c.arg(2));
    if (rows < 1 || columns < 1) throw std::runtime_error("a table needs a row and a column at least");
    if (c.words.size() > 7 + static_cast<std::size_t>(rows * columns))
        throw std::runtime_error("more cell texts than the table has cells");
    auto s = sim.slide();
    auto shape = s->Shapes().AddTable(rows, columns, c.num(3), c.num(4), c.num(5), c.num(6));
    const host::Table table = shape->Table();
    const auto texts = rawWords(c.line);  // escapes kept for scenarioText
    for (std::size_t i = 7; i < texts.size(); ++i) {
        const int cell = static_cast<int>(i - 7);
        table.Cell(cell / columns + 1, cell % columns + 1)
            .Shape()
            ->TextFrame()
            .TextRange()
            .setText(scenarioText(texts[i]));
    }
    sim.out << "  shape " << s->Shapes().Count() << " added: a table of " << rows << " x " << columns << "\n";
}

void cmdFill(Impl& sim, const Call& c) {
    auto shape = sim.shapeNumbered(c.arg(1));
    const std::string colour = lower(c.arg(2));
    if (colour == "none") {
        shape->Fill().setVisible(host::msoFalse);
        sim.out << "  shape " << c.words[1] << " has no fill\n";
        return;
    }
    unsigned rgb = 0;
    std::size_t used = 0;
    if (colour.size() == 7 && colour[0] == '#') rgb = static_cast<unsigned>(std::stoul(colour.substr(1), &used, 16));
    if (used != 6) throw std::runtime_error("fill SHAPE #RRGGBB|none");
    // #RRGGBB as the host keeps it, red in the lowest byte.
    shape->Fill().ForeColor().setRGB(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));
    shape->Fill().setVisible(host::msoTrue);
    sim.out << "  shape " << c.words[1] << " filled " << colourText(shape->Fill().ForeColor().RGB()) << "\n";
}

void cmdFlip(Impl& sim, const Call& c) {
    auto shape = sim.shapeNumbered(c.arg(1));
    const std::string how = lower(c.arg(2));
    if (how != "horizontal" && how != "vertical") throw std::runtime_error("flip SHAPE horizontal|vertical");
    shape->Flip(how == "horizontal" ? 0 : 1);
    sim.out << "  shape " << c.words[1] << " flipped " << how << "ly\n";
}

void cmdAdjust(Impl& sim, const Call& c) {
    auto sh = sim.shapeNumbered(c.arg(1));
    for (std::size_t i = 2; i + 1 < c.words.size(); i += 2)
        sh->Adjustments().setItem(std::stoi(c.words[i]), c.num(i + 1));
    sim.out << "  shape " << c.words[1] << " adjustments:";
    for (int i = 1; i <= sh->Adjustments().Count(); ++i) sim.out << " " << fmt(sh->Adjustments().Item(i));
    sim.out << "\n";
}

void cmdFreeform(Impl& sim, const Call& c) {
    std::vector<std::pair<float, float>> points;
    for (std::size_t i = 1; i + 1 < c.words.size(); i += 2) points.emplace_back(c.num(i), c.num(i + 1));
    sim.slide()->Shapes().AddPolyline(points);
    sim.out << "  shape " << sim.slide()->Shapes().Count() << " added\n";
}

void cmdNodes(Impl& sim, const Call& c) {
    auto sh = sim.shapeNumbered(c.arg(1));
    for (std::size_t i = 2; i + 2 < c.words.size(); i += 3)
        sh->Nodes().SetPosition(std::stoi(c.words[i]), c.num(i + 1), c.num(i + 2));
    sim.out << "  shape " << c.words[1] << " nodes:";
    for (int i = 1; i <= sh->Nodes().Count(); ++i) {
        const auto [x, y] = sh->Nodes().Item(i).Points();
        sim.out << " (" << fmt(x) << ", " << fmt(y) << ")";
    }
    sim.out << "\n";
}

void cmdSelect(Impl& sim, const Call& c) {
    std::string what = lower(c.arg(1));
    if (what == "none") {
        sim.window().selectNone();
    } else if (what == "shapes") {
        std::vector<std::shared_ptr<host::Shape>> shapes;
        for (std::size_t i = 2; i < c.words.size(); ++i)
            shapes.push_back(sim.slide()->Shapes().Item(std::stoi(c.words[i])));
        sim.window().selectShapes(shapes);
    } else if (what == "slides") {
        std::vector<std::shared_ptr<host::Slide>> slides;
        for (std::size_t i = 2; i < c.words.size(); ++i) slides.push_back(sim.slideNumber(c.words[i]));
        sim.window().selectSlides(slides);
    } else if (what == "text") {
        auto sh = sim.shapeNumbered(c.arg(2));
        const int start = c.words.size() > 3 ? std::stoi(c.words[3]) : 1;
        const int length = c.words.size() > 4 ? std::stoi(c.words[4]) : 1 << 30;
        sim.window().selectText(sh, start, length);
    } else {
        throw std::runtime_error("select shapes N... | slides N... | text SHAPE [START LENGTH] | none");
    }
    sim.out << "  selection type " << sim.window().Selection().Type() << "\n";
}

void cmdCopy(Impl& sim, const Call&) {
    const host::ShapeRange selected = sim.window().Selection().ShapeRange();
    selected.Copy();
    sim.out << "  " << selected.Count() << " shape(s) on the clipboard\n";
}

void cmdText(Impl& sim, const Call& c) {
    const auto raw = rawWords(c.line);
    if (raw.size() < 3) throw std::runtime_error("'text' needs a shape and a text (see --help)");
    auto sh = sim.textShape(raw[1]);
    host::TextRange all = sh->TextFrame().TextRange();
    all.setText(scenarioText(raw[2]));
    if (raw.size() > 3) all.Font().setSize(std::stof(raw[3]));
    sim.out << "  shape " << raw[1] << " holds " << all.Paragraphs().Count() << " paragraph(s)\n";
}

void cmdNotes(Impl& sim, const Call& c) {
    auto s = c.words.size() > 1 ? sim.slideNumber(c.words[1]) : sim.slide();
    if (c.words.size() > 2) {
        auto body = s->NotesPage().Item(1)->Shapes().Item(1);
        body->TextFrame().TextRange().setText(scenarioText(rawWords(c.line)[2]));
    }
    printNotes(sim, s);
}

void cmdNotestext(Impl& sim, const Call& c) {
    // Text selected in the notes of the shown slide: the notes pane takes the focus first, so
    // the add-ins meet the selection with the pane it belongs to.
    auto body = sim.slide()->NotesPage().Item(1)->Shapes().Item(1);
    sim.window().setViewType(host::ppViewNormal);
    sim.window().Panes().Item(3).Activate();
    sim.window().selectText(body, std::stoi(c.arg(1)), std::stoi(c.arg(2)));
    sim.out << "  notes text " << c.words[1] << " to " << std::stoi(c.words[1]) + std::stoi(c.words[2]) - 1
            << " selected in the notes pane\n";
}

void cmdShapes(Impl& sim, const Call& c) {
    printShapes(sim, c.words.size() > 1 ? sim.slideNumber(c.words[1]) : sim.slide());
}

void cmdMasters(Impl& sim, const Call&) { printMasters(sim); }

void cmdParagraphs(Impl& sim, const Call& c) { printParagraphs(sim, *sim.textShape(c.arg(1))); }

void cmdRuler(Impl& sim, const Call& c) { printRuler(sim, *sim.textShape(c.arg(1))); }

void cmdFrame(Impl& sim, const Call& c) {
    auto shape = sim.shapeNumbered(c.arg(1));
    if (shape->HasTable() == host::msoTrue) {
        const host::Table table = shape->Table();
        for (int r = 1; r <= table.Rows().Count(); ++r)
            for (int col = 1; col <= table.Columns().Count(); ++col)
                printFrame(sim,
                           "shape " + c.words[1] + " cell (" + std::to_string(r) + ", " + std::to_string(col) + ")",
                           *table.Cell(r, col).Shape());
    } else if (shape->Type() == host::msoGroup) {
        int m = 0;
        const host::ShapeRange members = shape->GroupItems();
        for (const auto& member : members.all()) {
            ++m;
            if (member->HasTextFrame() == host::msoTrue)
                printFrame(sim, "shape " + c.words[1] + "." + std::to_string(m), *member);
        }
    } else if (shape->HasTextFrame() == host::msoTrue) {
        printFrame(sim, "shape " + c.words[1], *shape);
    } else {
        throw std::runtime_error("shape " + c.words[1] + " holds no text");
    }
}

void cmdAnimations(Impl& sim, const Call&) {
    auto& sequence = sim.slide()->TimeLine().MainSequence();
    for (int i = 1; i <= sequence.Count(); ++i) {
        auto effect = sequence.Item(i);
        sim.out << "  " << i << ". " << effect->Shape()->Name() << " effect " << effect->EffectType();
        for (int b = 1; b <= effect->BehaviorCount(); ++b)
            sim.out << " path \"" << effect->Behavior(b)->MotionEffect().Path << "\"";
        sim.out << "\n";
    }
    const bool paneShown = sim.host().CommandBars().Item("Custom Animation")->Visible();
    sim.out << "  the animation pane is " << (paneShown ? "shown" : "hidden") << "\n";
}

void cmdColors(Impl& sim, const Call&) {
    const host::ExtraColors& extra = sim.host().ActivePresentation()->ExtraColors();
    sim.out << "  " << extra.Count() << " extra colour(s):";
    for (std::uint32_t rgb : extra.all()) sim.out << " " << colourText(rgb);
    sim.out << "\n";
}

void cmdTags(Impl& sim, const Call&) {
    auto p = sim.host().ActivePresentation();
    for (auto& [n, v] : p->Tags().all()) sim.out << "  " << n << " = \"" << v << "\"\n";
}

void cmdTag(Impl& sim, const Call& c) {
    sim.host().ActivePresentation()->Tags().Add(c.arg(1), c.arg(2));
    sim.out << "  tag " << c.arg(1) << " set (" << c.arg(2).size() << " characters)\n";
}

void cmdExport(Impl& sim, const Call& c) {
    auto s = sim.slideNumber(c.arg(1));
    double scale = 1.0;
    auto view = host::ColorView::color;
    for (std::size_t i = 3; i < c.words.size(); ++i) {
        if (lower(c.words[i]) == "blackwhite") view = host::ColorView::blackAndWhite;
        else scale = c.num(i);
    }
    const platform::Picture picture = host::renderSlide(*s, scale, view);
    if (!platform::savePng(picture, sim.resolvePath(c.arg(2)))) throw std::runtime_error("cannot write " + c.words[2]);
    sim.out << "  slide " << c.words[1] << (view == host::ColorView::blackAndWhite ? " in black and white" : "")
            << " written to " << c.words[2] << " (" << picture.width << "x" << picture.height << ")\n";
}

void cmdScreen(Impl& sim, const Call& c) {
    sim.screen.markStale();
    const platform::PixelRect all = sim.screen.virtualScreen();
    sim.out << "  virtual screen (" << all.left << ", " << all.top << ") to (" << all.right << ", " << all.bottom
            << "); primary monitor " << kPrimaryWidth << " x " << kPrimaryHeight << "; the slide shown at ("
            << kSlideLeft << ", " << kSlideTop << "), one pixel per point\n";
    if (c.words.size() > 1) {
        if (!platform::savePng(sim.screen.composed().picture(), sim.resolvePath(c.words[1])))
            throw std::runtime_error("cannot write " + c.words[1]);
        sim.out << "  screen written to " << c.words[1] << "\n";
    }
}

}  // namespace

const std::vector<Command>& deckCommands() {
    static const std::vector<Command> commands = {
        {"new", "new", "a new presentation in a window", cmdNew},
        {"open", "open PATH", "open a presentation (a relative PATH lies in the sandbox)", cmdOpen},
        {"save", "save [PATH]", "save the active presentation, under PATH when given", cmdSave},
        {"close", "close", "close the active presentation; the window left last takes the focus", cmdClose},
        {"activate", "activate N|NAME",
         "bring the window of an open presentation (by its place in the list, from 1, or its name) to the front",
         cmdActivate},
        {"presentations", "presentations", "list the open presentations with their slide ids", cmdPresentations},
        {"print", "print", "print the active presentation (the host tells the add-ins first)", cmdPrint},
        {"slideshow", "slideshow start|end",
         "start or end the slide show; the end tells how many mouse inputs the add-ins sent the desktop during it "
         "(\"wait\" lets the show's time pass)",
         cmdSlideshow},
        {"slide", "slide [LAYOUT]", "add a slide at the end and show it", cmdSlide},
        {"move", "move N TO", "move slide N to position TO", cmdMove},
        {"show", "show SLIDE", "show slide number SLIDE", cmdShow},
        {"view", "view slide|normal|sorter|outline|notes|master|NUMBER", "switch the window's view", cmdView},
        {"pane", "pane N",
         "make pane N of the view the active one (normal view: 1 thumbnails, 2 slide, 3 notes; slide master: "
         "1 thumbnails)",
         cmdPane},
        {"design", "design NAME [title]", "add a design (with a title master)", cmdDesign},
        {"master", "master DESIGN L T W H [TEXT]", "add a text box to that design's slide master", cmdMaster},
        {"shape", "shape KIND L T W H [ROT] [TEXT]",
         "add a shape: rectangle, rounded, oval, chevron, pentagon, rightarrow, ... textbox, placeholder, "
         "picture, line, an AutoShape type number, or TYPE/AUTOSHAPETYPE",
         cmdShape},
        {"group", "group SHAPE SHAPE...",
         "group those shapes of the shown slide into one (the group takes the "
         "topmost one's place); a group's members are numbered GROUP.MEMBER (\"3.2\") where a SHAPE is asked for",
         cmdGroup},
        {"table", "table ROWS COLUMNS L T W H [TEXT]...",
         "add a table; the TEXTs go into its cells row by row (\\r ends a paragraph, as for text)", cmdTable},
        {"fill", "fill SHAPE #RRGGBB|none", "fill a shape with that colour, or take its fill away", cmdFill},
        {"flip", "flip SHAPE horizontal|vertical", "flip a shape (a second flip turns it back)", cmdFlip},
        {"adjust", "adjust SHAPE [INDEX VALUE]...", "set adjustment values of a shape, then print them all", cmdAdjust},
        {"freeform", "freeform X Y X Y ...", "add a freeform through the points (repeat the first to close it)",
         cmdFreeform},
        {"nodes", "nodes SHAPE [INDEX X Y]...", "move nodes of a freeform, then print them all", cmdNodes},
        {"select", "select shapes N... | slides N... | text SHAPE [START LENGTH] | none",
         "select; text positions count characters from 1, marks included", cmdSelect},
        {"copy", "copy", "put the selected shapes on the clipboard", cmdCopy},
        {"text", "text SHAPE TEXT [SIZE]",
         "put text into shape SHAPE of the shown slide: in TEXT \\r ends a paragraph, \\v breaks a line, "
         "\\\\ is a backslash; SIZE in points",
         cmdText},
        {"notes", "notes [SLIDE [TEXT]]",
         "print the speaker notes of the shown (or that) slide; with TEXT set them first", cmdNotes},
        {"notestext", "notestext START LENGTH", "select that text of the shown slide's notes, in the notes pane",
         cmdNotestext},
        {"shapes", "shapes [SLIDE]",
         "print the shapes of the shown (or that) slide, with their fills and flips, a group's members and a "
         "table's cells below it",
         cmdShapes},
        {"masters", "masters", "print every design's slide and title master shapes", cmdMasters},
        {"paragraphs", "paragraphs SHAPE", "print its paragraphs with their levels and sizes", cmdParagraphs},
        {"ruler", "ruler SHAPE", "print the levels of its ruler", cmdRuler},
        {"frame", "frame SHAPE",
         "print its margins, fit and wrap state and language (of each cell of a table, "
         "each member of a group)",
         cmdFrame},
        {"animations", "animations",
         "list the current slide's effects and motion paths, and say whether the animation pane is shown",
         cmdAnimations},
        {"colors", "colors", "list the active presentation's extra colours, oldest first", cmdColors},
        {"tags", "tags", "print the presentation's tags", cmdTags},
        {"tag", "tag NAME VALUE", "give the active presentation a tag, as a presentation made elsewhere may carry it",
         cmdTag},
        {"export", "export SLIDE FILE.png [SCALE] [blackwhite]",
         "draw a slide into a PNG file, in its colours or as the black-and-white view shows it", cmdExport},
        {"screen", "screen [FILE.png]",
         "show what the screen holds now (two monitors, the window with its slide on the primary one) and "
         "write it as PNG",
         cmdScreen},
    };
    return commands;
}

}  // namespace sim
