// My Elements used by hosts of both families on one index: hosts 9.0 to 11.0 keep their
// elements in "myelements.ppt", later hosts in "myelements.pptx", and each file numbers its
// slides on its own. Whichever host asks, an element inserts, pictures and deletes its own
// slide, and one the host cannot reach says so.
#include <gtest/gtest.h>

#include <filesystem>

#include "addin/commands.h"
#include "core/host_version.h"
#include "libraries/library_insert.h"
#include "libraries/library_menus.h"
#include "libraries/my_elements.h"
#include "libraries/my_elements_add.h"
#include "libraries/my_elements_manager.h"
#include "libraries/thumbnails.h"
#include "platform/xml_dom.h"
#include "tests/libraries/library_fixture.h"

namespace {

using testing_core::LibraryFixture;

class BothFamilies : public LibraryFixture {
protected:
    // What a library made on host 11.0 holds: one element, "Sample" (slide 256, left 1).
    void SetUp() override {
        LibraryFixture::SetUp();
        saveDeck(library("ppt"), {{{1, 1, 1, 1}}});
        index(R"(<group name="G"><element name="Sample" slideID="256" library="myelements.ppt"/></group>)");
        driver.onUnansweredMessage = [](const platform::MessageBoxCall& m) {
            return (m.style & 7) == platform::vbYesNo ? platform::vbYes : platform::vbOK;
        };
    }
    void switchTo(const std::string& version) {
        addIn.OnDisconnection(0);
        connect(version);
        ASSERT_TRUE(plorin::haveMyElementsIndex());
    }
    // Adds one rectangle at that left as the element of that name, on the current host.
    void add(const std::string& name, float left) {
        auto slide = userDeck(1)->Slides().Item(1);
        window().selectShapes({slide->Shapes().AddShape(host::msoShapeRectangle, left, 20, 30, 40)});
        driver.queueForm("myElementsAdd", [name](platform::Form& f) {
            platform::driver::setText(f, "elemName", name);
            platform::driver::click(f, "btnAddElement");
        });
        plorin::addMyElements();
        ASSERT_TRUE(plorin::reportedErrors().empty());
    }
    // "Arrow" added on host 14.0, then "Dot" on host 11.0: both get slide id 257, one in each file.
    void addOnBothFamilies() {
        add("Arrow", 100);
        switchTo("11.0");
        add("Dot", 200);
    }
    platform::DomNode element(const std::string& name) {
        if (!plorin::haveMyElementsIndex()) return {};
        return plorin::state().myElementsDocument->selectSingleNode("//element[@name=$n]", {{"n", name}});
    }
    int position(const std::string& name) {
        if (!plorin::haveMyElementsIndex()) return -1;
        int i = 0;
        for (const auto& e : plorin::elementsOfGroup(*plorin::state().myElementsDocument, "G")) {
            if (e.getAttribute("name") == name) return i;
            ++i;
        }
        return -1;
    }
    // The lefts of the shapes inserting the element puts on a fresh slide, through the ribbon's
    // gallery or, on hosts 9.0 to 11.0, the bars' button.
    std::vector<float> inserted(const std::string& name) {
        userDeck(1);
        if (plorin::isHostVersion(plorin::kCommandBarHosts)) {
            host::CommandBarButton button;
            button.setCaption(name);
            button.setParameter(element(name).getAttribute("slideID").value_or(""));
            plorin::conjure(button, "", true);
        } else {
            addIn.myElements_onAction({"g", "G"}, "", position(name));
        }
        std::vector<float> lefts;
        for (const auto& shape : window().currentSlide()->Shapes().all()) lefts.push_back(shape->Left());
        return lefts;
    }
    void deleteInManager(const std::string& name) {
        driver.queueForm("myElementsManager", [name](platform::Form& f) {
            auto& d = dynamic_cast<plorin::myElementsManager&>(f);
            for (std::size_t i = 0; i < d.elementsTree.nodes.size(); ++i)
                if (d.elementsTree.nodes[i].text == name) d.elementsTree.selectedIndex = static_cast<int>(i);
            platform::driver::click(d, "btnDelete");
            platform::driver::click(d, "btnOK");
        });
        plorin::manageMyElements();
    }
    std::string notInLibrary(const std::string& name) const {
        return "The element '" + name +
               "' was added with another version of the presentation program and is not in the 'My Elements' "
               "library of this version ('myelements.ppt').\r\nPlease add it again here to use it with this version.";
    }
};

TEST_F(BothFamilies, TheIndexRecordsWhichFileHoldsEachElement) {
    addOnBothFamilies();
    EXPECT_EQ(slideIds(library("pptx")), (std::vector<long>{256, 257}));
    EXPECT_EQ(slideIds(library("ppt")), (std::vector<long>{256, 257}));
    platform::DomDocument saved;
    ASSERT_TRUE(saved.load(indexPath()));
    const auto files = [&](const char* name) {
        return saved.selectSingleNode("//element[@name=$n]", {{"n", name}}).getAttribute("library").value_or("-");
    };
    // The converted ".pptx" holds the sample's slide too, under its id.
    EXPECT_EQ(files("Sample"), "myelements.ppt myelements.pptx");
    EXPECT_EQ(files("Arrow"), "myelements.pptx");
    EXPECT_EQ(files("Dot"), "myelements.ppt");
}

TEST_F(BothFamilies, EachElementInsertsItsOwnSlideAndOneOutOfReachSaysSo) {
    addOnBothFamilies();
    driver.messages.clear();
    EXPECT_EQ(inserted("Sample"), std::vector<float>{1});
    EXPECT_EQ(inserted("Dot"), std::vector<float>{200});
    EXPECT_EQ(inserted("Arrow"), std::vector<float>{}) << "host 11.0 cannot open the .pptx";
    EXPECT_EQ(messages(), std::vector<std::string>{notInLibrary("Arrow")});
    EXPECT_TRUE(plorin::reportedErrors().empty());

    switchTo("14.0");
    driver.messages.clear();
    EXPECT_EQ(inserted("Sample"), std::vector<float>{1});
    EXPECT_EQ(inserted("Arrow"), std::vector<float>{100});
    EXPECT_EQ(inserted("Dot"), std::vector<float>{200}) << "from the .ppt, which later hosts read too";
    EXPECT_TRUE(messages().empty());
}

TEST_F(BothFamilies, AnElementOfAnEarlierIndexStaysInThisHostsLibrary) {
    addOnBothFamilies();
    element("Dot").removeAttribute("library");
    EXPECT_EQ(inserted("Dot"), std::vector<float>{200});
    switchTo("14.0");
    element("Dot").removeAttribute("library");
    EXPECT_EQ(inserted("Dot"), std::vector<float>{100}) << "as before: the .pptx's slide of that id";
}

TEST_F(BothFamilies, PicturesComeOnlyFromTheFileTheyAreDrawnFrom) {
    addOnBothFamilies();
    switchTo("14.0");
    driver.messages.clear();
    plorin::ThumbnailSettings settings;
    plorin::createMyElementsThumbs(settings);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    for (long id : {256, 257}) EXPECT_TRUE(std::filesystem::exists(plorin::myElementsThumbPath(id))) << id;
    EXPECT_TRUE(addIn.myElements_getItemImage({"g", "G"}, position("Sample")));
    EXPECT_TRUE(addIn.myElements_getItemImage({"g", "G"}, position("Arrow")));
    EXPECT_FALSE(addIn.myElements_getItemImage({"g", "G"}, position("Dot"))) << "257.png shows the Arrow";
}

TEST_F(BothFamilies, TheManagerDeletesTheElementsOwnSlideOnly) {
    addOnBothFamilies();
    switchTo("14.0");
    deleteInManager("Dot");
    EXPECT_EQ(slideIds(library("ppt")), (std::vector<long>{256}));
    EXPECT_EQ(slideIds(library("pptx")), (std::vector<long>{256, 257})) << "the Arrow's slide stays";
    EXPECT_EQ(inserted("Arrow"), std::vector<float>{100});

    // Host 11.0 cannot open the .pptx: the element goes, its slide stays there unused.
    switchTo("11.0");
    deleteInManager("Arrow");
    EXPECT_FALSE(element("Arrow"));
    EXPECT_EQ(slideIds(library("ppt")), (std::vector<long>{256}));
    EXPECT_EQ(slideIds(library("pptx")), (std::vector<long>{256, 257}));
    EXPECT_TRUE(plorin::reportedErrors().empty());
}

}  // namespace
