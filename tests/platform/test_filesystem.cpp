// The disk as the system's procedures see it: failures are answers, never exceptions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "platform/filesystem.h"
#include "tests/support/temp_folder.h"

using namespace platform;

namespace {

class DiskFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = temp_.folder();
        std::ofstream(dir_ + "/file.txt") << "text";
        std::filesystem::create_directory(dir_ + "/folder");
    }

    FileSystem& disk = realFileSystem();
    test_support::TempFolder temp_{"varnotel-fs"};
    std::string dir_;
};

}  // namespace

TEST_F(DiskFiles, ExistenceTellsFilesFromFolders) {
    EXPECT_TRUE(disk.fileExists(dir_ + "/file.txt"));
    EXPECT_FALSE(disk.fileExists(dir_ + "/folder"));
    EXPECT_FALSE(disk.fileExists(dir_ + "/missing"));
    EXPECT_FALSE(disk.fileExists(""));
    EXPECT_TRUE(disk.folderExists(dir_ + "/folder"));
    EXPECT_TRUE(disk.folderExists(dir_ + "/folder/"));
    EXPECT_FALSE(disk.folderExists(dir_ + "/file.txt"));
    EXPECT_FALSE(disk.folderExists(dir_ + "/missing/"));
}

TEST_F(DiskFiles, CreatingAFolderNeedsItsParentAndANewName) {
    EXPECT_TRUE(disk.createFolder(dir_ + "/new"));
    EXPECT_FALSE(disk.createFolder(dir_ + "/new"));
    EXPECT_FALSE(disk.createFolder(dir_ + "/missing/child"));
    EXPECT_TRUE(disk.folderExists(dir_ + "/new"));
    EXPECT_TRUE(disk.canWriteIn(dir_ + "/new"));
    EXPECT_FALSE(disk.canWriteIn(dir_ + "/missing"));
    EXPECT_FALSE(disk.canWriteIn(""));
    if (::geteuid() != 0) {  // the super-user may write anywhere
        ::chmod((dir_ + "/new").c_str(), 0555);
        EXPECT_FALSE(disk.canWriteIn(dir_ + "/new"));
        ::chmod((dir_ + "/new").c_str(), 0755);
    }
}

// Durable and cached writes differ only in what reaches the disk before they return.
TEST_F(DiskFiles, WholeFilesRoundTripAndReplaceWithoutLeftovers) {
    const std::string bytes("zero\0and\xff", 9);
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached" : "durable");
        const auto write = [&](const std::string& path, const std::string& bytes) {
            return cached ? disk.writeAllCached(path, bytes) : disk.writeAll(path, bytes);
        };
        ASSERT_TRUE(write(dir_ + "/file.txt", cached ? "old contents, longer than the new" : "old"));
        ASSERT_TRUE(write(dir_ + "/file.txt", bytes));
        EXPECT_EQ(disk.readAll(dir_ + "/file.txt"), bytes);
        ASSERT_TRUE(write(dir_ + "/empty", ""));
        EXPECT_EQ(disk.readAll(dir_ + "/empty"), "");
        EXPECT_EQ(disk.listFiles(dir_), (std::vector<std::string>{"empty", "file.txt"}));
        EXPECT_EQ(disk.readAll(dir_ + "/missing"), std::nullopt);
        EXPECT_EQ(disk.readAll(dir_ + "/folder"), std::nullopt);
        EXPECT_FALSE(write(dir_ + "/missing/file", "x"));
        EXPECT_FALSE(write(dir_ + "/folder", "x"));
        EXPECT_EQ(disk.listFiles(dir_), (std::vector<std::string>{"empty", "file.txt"}));
    }
    // A cached write of the bytes a file already holds leaves that file in place.
    const auto inode = [&](const char* name) {
        struct stat info {};
        return stat((dir_ + "/" + name).c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto before = inode("file.txt");
    ASSERT_TRUE(disk.writeAllCached(dir_ + "/file.txt", bytes));
    EXPECT_EQ(inode("file.txt"), before);
    ASSERT_TRUE(disk.writeAllCached(dir_ + "/file.txt", std::string("zero\0and\xfe", 9)));
    EXPECT_EQ(disk.readAll(dir_ + "/file.txt"), std::string("zero\0and\xfe", 9));
    // The middle way, file flushed and rename left to the system, replaces the same way.
    ASSERT_TRUE(writeFileAtomically(dir_ + "/file.txt", "flushed", Durability::flushed));
    EXPECT_EQ(disk.readAll(dir_ + "/file.txt"), "flushed");
    EXPECT_FALSE(writeFileAtomically(dir_ + "/folder", "x", Durability::flushed));
    EXPECT_EQ(disk.listFiles(dir_), (std::vector<std::string>{"empty", "file.txt"}));
}

TEST_F(DiskFiles, ReplacingAFileKeepsItsPermissions) {
    chmod((dir_ + "/file.txt").c_str(), 0640);
    ASSERT_TRUE(disk.writeAll(dir_ + "/file.txt", "new"));
    struct stat info {};
    ASSERT_EQ(stat((dir_ + "/file.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    chmod((dir_ + "/file.txt").c_str(), 0600);
    ASSERT_TRUE(disk.writeAllCached(dir_ + "/file.txt", "newer"));
    ASSERT_EQ(stat((dir_ + "/file.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DiskFiles, DeletingTouchesOnlyFiles) {
    EXPECT_FALSE(disk.deleteFile(dir_ + "/folder"));
    EXPECT_TRUE(disk.folderExists(dir_ + "/folder"));
    EXPECT_TRUE(disk.deleteFile(dir_ + "/file.txt"));
    EXPECT_FALSE(disk.fileExists(dir_ + "/file.txt"));
    EXPECT_FALSE(disk.deleteFile(dir_ + "/file.txt"));
}

TEST_F(DiskFiles, CopyingOverAnExistingFileNeedsPermission) {
    ASSERT_TRUE(disk.writeAll(dir_ + "/target", "old"));
    ::chmod((dir_ + "/target").c_str(), 0640);
    EXPECT_FALSE(disk.copyFile(dir_ + "/file.txt", dir_ + "/target", false));
    EXPECT_EQ(disk.readAll(dir_ + "/target"), "old");
    EXPECT_TRUE(disk.copyFile(dir_ + "/file.txt", dir_ + "/target", true));
    EXPECT_EQ(disk.readAll(dir_ + "/target"), "text");
    struct stat info {};
    ASSERT_EQ(::stat((dir_ + "/target").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file's permissions stay";
    EXPECT_TRUE(disk.copyFile(dir_ + "/file.txt", dir_ + "/fresh", false));
    EXPECT_FALSE(disk.copyFile(dir_ + "/missing", dir_ + "/other", true));
    EXPECT_FALSE(disk.copyFile(dir_ + "/folder", dir_ + "/other", true));
}

TEST_F(DiskFiles, LastModifiedHasSubSecondPrecision) {
    const timespec times[2] = {{1700000000, 250000000}, {1700000000, 250000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir_ + "/file.txt").c_str(), times, 0), 0);
    auto seconds = disk.lastModified(dir_ + "/file.txt");
    ASSERT_TRUE(seconds);
    EXPECT_NEAR(*seconds, 1700000000.25, 1e-6);
    EXPECT_EQ(disk.lastModified(dir_ + "/missing"), std::nullopt);
}

TEST_F(DiskFiles, ListingsAreSortedNamesOfOneKind) {
    for (const char* name : {"b", "A", "c"}) disk.writeAll(dir_ + "/" + name, "");
    disk.createFolder(dir_ + "/sub");
    EXPECT_EQ(disk.listFiles(dir_ + "/"), (std::vector<std::string>{"A", "b", "c", "file.txt"}));
    EXPECT_EQ(disk.listFolders(dir_), (std::vector<std::string>{"folder", "sub"}));
    EXPECT_TRUE(disk.listFiles(dir_ + "/missing").empty());
    EXPECT_TRUE(disk.listFolders(dir_ + "/file.txt").empty());
}

TEST_F(DiskFiles, OnlyRegularFilesAreReadAndNothingWaitsForAWriter) {
    ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    int error = 0;
    EXPECT_FALSE(readFileBytes(dir_ + "/fifo", error));
    EXPECT_EQ(error, EINVAL);
    EXPECT_FALSE(disk.readAll(dir_ + "/fifo"));
    EXPECT_FALSE(readFileBytes(dir_ + "/folder", error));
    EXPECT_EQ(error, EISDIR);
    EXPECT_EQ(disk.readAll(dir_ + "/file.txt"), "text");  // a regular file reads as before
    // A bound refuses a longer file without reading it whole; one at the bound reads.
    EXPECT_FALSE(readFileBytes(dir_ + "/file.txt", error, nullptr, 3));
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(readFileBytes(dir_ + "/file.txt", error, nullptr, 4), "text");
}

// Whatever a link in a written file's place names, a write of the add-in's own files takes
// the link's place and leaves what it named alone; only the user's own files are written
// through a link, and only to a regular file. Nothing that is no regular file is ever replaced.
TEST_F(DiskFiles, WritesReplaceALinkAndNeverWhatIsNoRegularFile) {
    ASSERT_EQ(::mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    ::chmod((dir_ + "/file.txt").c_str(), 0604);
    const auto kind = [&](const std::string& name) {
        struct stat info {};
        if (::lstat((dir_ + "/" + name).c_str(), &info) != 0) return std::string("missing");
        return std::string(S_ISLNK(info.st_mode)    ? "link"
                           : S_ISFIFO(info.st_mode) ? "fifo"
                           : S_ISDIR(info.st_mode)  ? "folder"
                           : S_ISREG(info.st_mode)  ? "file"
                                                    : "other");
    };
    const auto mode = [&](const std::string& name) {
        struct stat info {};
        return ::lstat((dir_ + "/" + name).c_str(), &info) == 0 ? info.st_mode & 0777 : 0u;
    };
    using Write = std::function<bool(const std::string&)>;
    const std::vector<std::pair<const char*, Write>> writers{
        {"durable", [&](const std::string& p) { return disk.writeAll(p, "new"); }},
        {"flushed", [&](const std::string& p) { return disk.writeAllFlushed(p, "new"); }},
        {"cached", [&](const std::string& p) { return disk.writeAllCached(p, "new"); }},
        {"copy", [&](const std::string& p) { return disk.copyFile(dir_ + "/source", p, true); }},
    };
    std::ofstream(dir_ + "/source") << "new";
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        for (const char* target : {"file.txt", "fifo", "folder"}) {
            SCOPED_TRACE(target);
            const std::string before = kind(target);
            std::filesystem::remove(dir_ + "/link");
            std::filesystem::create_symlink(target, dir_ + "/link");
            ASSERT_TRUE(write(dir_ + "/link"));
            EXPECT_EQ(kind("link"), "file");  // the link itself was replaced
            EXPECT_EQ(disk.readAll(dir_ + "/link"), "new");
            EXPECT_EQ(kind(target), before);
            EXPECT_NE(mode("link"), 0604u) << "the mode of what the link named is not taken";
        }
        EXPECT_EQ(disk.readAll(dir_ + "/file.txt"), "text");
        // In the file's own place, a FIFO and a folder stay as they are and the write fails.
        EXPECT_FALSE(write(dir_ + "/fifo"));
        EXPECT_EQ(kind("fifo"), "fifo");
        EXPECT_FALSE(write(dir_ + "/folder"));
        EXPECT_EQ(kind("folder"), "folder");
    }
    // Nothing is left beside.
    EXPECT_EQ(disk.listFiles(dir_), (std::vector<std::string>{"file.txt", "link", "source"}));
    // A copy that may replace nothing does not replace a link either.
    std::filesystem::remove(dir_ + "/link");
    std::filesystem::create_symlink("missing", dir_ + "/link");
    EXPECT_FALSE(disk.copyFile(dir_ + "/source", dir_ + "/link", false));
    EXPECT_EQ(kind("link"), "link");
}

TEST_F(DiskFiles, TheUsersOwnFilesAreWrittenThroughALinkToARegularFileOnly) {
    ASSERT_EQ(::mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("file.txt", dir_ + "/link");
    const auto kept = keptFileTarget(dir_ + "/link");
    ASSERT_EQ(kept, dir_ + "/file.txt");
    ASSERT_TRUE(writeFileAtomically(*kept, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/link"));
    EXPECT_EQ(disk.readAll(dir_ + "/file.txt"), "new");
    EXPECT_EQ(keptFileTarget(dir_ + "/file.txt"), dir_ + "/file.txt");
    EXPECT_EQ(keptFileTarget(dir_ + "/missing"), dir_ + "/missing");
    std::filesystem::create_symlink("not-yet", dir_ + "/dangling");
    EXPECT_EQ(keptFileTarget(dir_ + "/dangling"), dir_ + "/not-yet");
    std::filesystem::create_symlink("fifo", dir_ + "/to-fifo");
    EXPECT_EQ(keptFileTarget(dir_ + "/to-fifo"), std::nullopt);
    std::filesystem::create_symlink("folder", dir_ + "/to-folder");
    EXPECT_EQ(keptFileTarget(dir_ + "/to-folder"), std::nullopt);
    std::filesystem::create_symlink("loop-b", dir_ + "/loop-a");
    std::filesystem::create_symlink("loop-a", dir_ + "/loop-b");
    EXPECT_EQ(keptFileTarget(dir_ + "/loop-a"), std::nullopt);
}

TEST_F(DiskFiles, LinksAreFollowedToTheFileTheyEndIn) {
    std::filesystem::create_symlink("file.txt", dir_ + "/one");
    std::filesystem::create_symlink(dir_ + "/one", dir_ + "/two");
    EXPECT_EQ(resolveLinks(dir_ + "/two"), dir_ + "/file.txt");
    std::filesystem::create_symlink("not-yet", dir_ + "/dangling");
    EXPECT_EQ(resolveLinks(dir_ + "/dangling"), dir_ + "/not-yet");
    std::filesystem::create_symlink("loop-b", dir_ + "/loop-a");
    std::filesystem::create_symlink("loop-a", dir_ + "/loop-b");
    EXPECT_EQ(resolveLinks(dir_ + "/loop-a"), dir_ + "/loop-a");
    EXPECT_EQ(resolveLinks(dir_ + "/file.txt"), dir_ + "/file.txt");
}

// A folder's flush takes what this process wrote cached there; the folder itself must exist,
// a file removed since its write is nothing to flush.
TEST_F(DiskFiles, AFoldersFlushNeedsTheFolderAndNotItsRemovedFiles) {
    std::filesystem::create_directory(dir_ + "/folder/inner");
    ASSERT_TRUE(disk.writeAllCached(dir_ + "/folder/a", "a"));
    ASSERT_TRUE(disk.writeAllCached(dir_ + "/folder/inner/b", "b"));
    ASSERT_TRUE(disk.copyFile(dir_ + "/file.txt", dir_ + "/folder/inner/c", true));
    ASSERT_TRUE(disk.deleteFile(dir_ + "/folder/a"));
    EXPECT_TRUE(disk.flushFolder(dir_ + "/folder"));
    EXPECT_TRUE(disk.flushFolder(dir_ + "/folder/"));
    EXPECT_FALSE(disk.flushFolder(dir_ + "/missing"));
    EXPECT_EQ(disk.readAll(dir_ + "/folder/inner/c"), "text");
}

// The pieces of a download: a file made new, a folder held, a folder removed; none follows a link.
TEST_F(DiskFiles, NewFilesHeldFoldersAndRemovedFoldersNeverFollowALink) {
    std::filesystem::create_symlink("file.txt", dir_ + "/link");
    std::filesystem::create_symlink("folder", dir_ + "/folder-link");

    auto file = disk.createFile(dir_ + "/new");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("ab", 2) && file->write("c", 1) && file->close());
    EXPECT_EQ(disk.readAll(dir_ + "/new"), "abc");
    EXPECT_FALSE(disk.createFile(dir_ + "/new"));
    EXPECT_FALSE(disk.createFile(dir_ + "/link"));
    EXPECT_EQ(disk.readAll(dir_ + "/file.txt"), "text");

    {
        const auto held = disk.lockFolder(dir_ + "/folder");
        ASSERT_TRUE(held);
        EXPECT_FALSE(disk.lockFolder(dir_ + "/folder")) << "one holder at a time, in one process too";
        EXPECT_FALSE(disk.lockFolder(dir_ + "/folder-link"));
        EXPECT_FALSE(disk.lockFolder(dir_ + "/missing"));
    }
    EXPECT_TRUE(disk.lockFolder(dir_ + "/folder")) << "given up with the object";

    std::filesystem::create_directories(dir_ + "/folder/inner");
    std::filesystem::create_symlink(dir_ + "/file.txt", dir_ + "/folder/inner/link");
    EXPECT_FALSE(disk.removeFolder(dir_ + "/folder-link"));
    EXPECT_TRUE(disk.folderExists(dir_ + "/folder/inner"));
    EXPECT_TRUE(disk.removeFolder(dir_ + "/folder"));
    EXPECT_FALSE(disk.folderExists(dir_ + "/folder"));
    EXPECT_EQ(disk.readAll(dir_ + "/file.txt"), "text");
    EXPECT_TRUE(disk.removeFolder(dir_ + "/missing"));
}
