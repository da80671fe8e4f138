// Links where the add-in writes its files: what it derives (thumbnails, their record) takes the
// link's place and never reaches what the link names, be it a file elsewhere or a FIFO; the
// user's own files (the settings file, the My Elements index) are written through a link to a
// regular file and not at all through a link to anything else.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "core/registry.h"
#include "libraries/my_elements.h"
#include "libraries/thumbnails.h"
#include "platform/xml_dom.h"
#include "tests/libraries/library_fixture.h"
#include "tests/support/file_reading.h"

namespace {

class LinkedFiles : public testing_core::LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        plorin::state().layout = plorin::computeFolderLayout(root + "program/");
        // What the links name lies outside the installation, in the test's own folder.
        elsewhere = root + "elsewhere/";
        std::filesystem::create_directories(elsewhere);
        writeFile(elsewhere + "victim.txt", "not a picture");
        ASSERT_EQ(::mkfifo((elsewhere + "fifo").c_str(), 0600), 0);
    }

    // "link", "file", "fifo" or "missing", for the entry itself.
    static std::string kind(const std::string& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return "missing";
        return S_ISLNK(info.st_mode)    ? "link"
               : S_ISFIFO(info.st_mode) ? "fifo"
               : S_ISREG(info.st_mode)  ? "file"
                                        : "other";
    }
    void expectTargetsUntouched() {
        EXPECT_EQ(test_support::readFile(elsewhere + "victim.txt"), "not a picture");
        EXPECT_EQ(kind(elsewhere + "fifo"), "fifo");
        const auto entries = std::distance(std::filesystem::directory_iterator(elsewhere), {});
        EXPECT_EQ(entries, 2) << "nothing new beside them";
    }
    static void link(const std::string& target, const std::string& at) {
        std::filesystem::create_directories(std::filesystem::path(at).parent_path());
        std::filesystem::remove(at);
        std::filesystem::create_symlink(target, at);
    }

    std::string elsewhere;
};

TEST_F(LinkedFiles, SlideWizardThumbnailsReplaceLinksToAFileOrAFifo) {
    saveDeck(styleFile("a.ppt"), {{{10, 10, 100, 50}}, {{20, 20, 50, 50}}});
    writeFile(root + "customization/menu.xml",
              "<Varnotel><style name=\"Blue\" folder=\"blue\"/><menu name=\"M\"><submenu name=\"S\">"
              "<menuitem name=\"a\" file=\"a.ppt\" slideNo=\"1\"/><menuitem name=\"b\" file=\"a.ppt\" slideNo=\"2\"/>"
              "</submenu></menu></Varnotel>");
    ASSERT_TRUE(plorin::loadMenuFile(plorin::kRibbonMenuFileLead));
    const std::string first = plorin::slideWizardThumbPath("a.ppt", "1");
    const std::string second = plorin::slideWizardThumbPath("a.ppt", "2");
    link(elsewhere + "victim.txt", first);
    link(elsewhere + "fifo", second);

    plorin::ThumbnailSettings settings;
    ASSERT_TRUE(plorin::createSlideWizardThumbs(settings));
    expectTargetsUntouched();
    for (const auto& picture : {first, second}) {
        EXPECT_EQ(kind(picture), "file") << picture;
        EXPECT_EQ(test_support::readFile(picture).substr(1, 3), "PNG") << picture;
    }
}

TEST_F(LinkedFiles, MyElementsThumbnailsAndTheirRecordReplaceLinks) {
    saveDeck(library(), {{{10, 10, 100, 50}}, {{20, 20, 50, 50}}});  // slides 256 and 257
    writeFile(indexPath(),
              "<Varnotel addinVersion=\"1.0\"><group name=\"A\"><element name=\"a\" "
              "slideID=\"256\"/><element name=\"b\" slideID=\"257\"/></group></Varnotel>");
    plorin::loadMyElementsIndex();
    const std::string thumbs = plorin::state().layout.myElements + "thumbs/";
    link(elsewhere + "victim.txt", plorin::myElementsThumbPath(256));
    link(elsewhere + "fifo", plorin::myElementsThumbPath(257));
    link(elsewhere + "victim.txt", thumbs + "drawn.txt");

    plorin::ThumbnailSettings settings;
    plorin::createMyElementsThumbs(settings);
    EXPECT_GT(settings.myElementsDate, 0);
    expectTargetsUntouched();
    for (const auto& file : {plorin::myElementsThumbPath(256), plorin::myElementsThumbPath(257), thumbs + "drawn.txt"})
        EXPECT_EQ(kind(file), "file") << file;
}

// The user's own files follow the user's links, but only to a regular file.
TEST_F(LinkedFiles, TheUsersOwnFilesAreWrittenThroughLinksToRegularFilesOnly) {
    writeFile(elsewhere + "index.xml", "<Varnotel addinVersion=\"1.0\"/>");
    link(elsewhere + "index.xml", indexPath());
    plorin::loadMyElementsIndex();
    ASSERT_TRUE(plorin::state().myElementsDocument);
    EXPECT_TRUE(plorin::trap("test, save", [] { plorin::saveMyElementsIndex(); }));
    EXPECT_EQ(kind(indexPath()), "link");
    EXPECT_NE(test_support::readFile(elsewhere + "index.xml").find("<?xml"), std::string::npos);

    link(elsewhere + "fifo", indexPath());
    plorin::reportedErrors().clear();
    EXPECT_FALSE(plorin::trap("test, save", [] { plorin::saveMyElementsIndex(); }));
    EXPECT_EQ(kind(indexPath()), "link");
    EXPECT_EQ(kind(elsewhere + "fifo"), "fifo");

    // The settings file: a link to a FIFO makes every setting's write fail, and stays.
    const std::string settingsFile = root + "user/linked.reg";
    const platform::RegValue kValue{platform::REG_SZ, std::string("100", 4)};
    link(elsewhere + "fifo", settingsFile);
    auto store = platform::makeFileRegistry(settingsFile);
    EXPECT_FALSE(store->setValue(platform::RootKey::CurrentUser, plorin::kSettingsKey, "thumbsWidth", kValue));
    EXPECT_EQ(kind(settingsFile), "link");
    EXPECT_EQ(kind(elsewhere + "fifo"), "fifo");
    link(elsewhere + "settings.reg", settingsFile);  // not there yet: made where the link says
    EXPECT_TRUE(store->setValue(platform::RootKey::CurrentUser, plorin::kSettingsKey, "thumbsWidth", kValue));
    EXPECT_EQ(kind(settingsFile), "link");
    EXPECT_EQ(kind(elsewhere + "settings.reg"), "file");
}

}  // namespace
