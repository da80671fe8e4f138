// The one advisory lock under the settings store, the held folders and the file holds: one
// holder at a time across openings, waits that signals do not cut short, errors as errno.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/advisory_lock.h"
#include "tests/support/temp_folder.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

class Locks : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = temp_.folder();
        std::ofstream(dir_ + "/file.txt") << "text";
        std::filesystem::create_directory(dir_ + "/folder");
        std::filesystem::create_symlink("folder", dir_ + "/folder-link");
        std::filesystem::create_symlink("file.txt", dir_ + "/file-link");
    }

    test_support::TempFolder temp_{"varnotel-lock"};
    std::string dir_;
};

void nothing(int) {}

}  // namespace

TEST_F(Locks, ALockFileIsMadePrivateAndHeldUntilTheObjectGoes) {
    const std::string path = dir_ + "/store.lock";
    {
        const AdvisoryLock lock(path);
        ASSERT_TRUE(lock.held());
        EXPECT_EQ(lock.error(), 0);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        const AdvisoryLock other(path, LockOn::file, 0);
        EXPECT_FALSE(other.held()) << "one holder at a time, in one process too";
        EXPECT_EQ(other.error(), EWOULDBLOCK);
    }
    EXPECT_TRUE(AdvisoryLock(path, LockOn::file, 0).held()) << "given up with the object";
}

TEST_F(Locks, ABlockingLockWaitsForTheHolderThroughSignals) {
    const std::string path = dir_ + "/store.lock";
    struct sigaction action {
    }, old{};
    action.sa_handler = nothing;  // no SA_RESTART: the wait sees EINTR
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &old), 0);

    auto first = std::make_unique<AdvisoryLock>(path);
    ASSERT_TRUE(first->held());
    std::atomic<bool> started{false}, got{false};
    int error = -1;
    std::thread waiter([&] {
        started = true;
        const AdvisoryLock second(path);
        error = second.error();
        got = second.held();
    });
    while (!started) std::this_thread::yield();
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(20ms);
        ::pthread_kill(waiter.native_handle(), SIGUSR1);
    }
    EXPECT_FALSE(got) << "got while the first still held it";
    first.reset();
    waiter.join();
    ::sigaction(SIGUSR1, &old, nullptr);
    EXPECT_TRUE(got);
    EXPECT_EQ(error, 0);
}

TEST_F(Locks, ATimedWaitEndsWithTheHolderOrTheDeadline) {
    const std::string folder = dir_ + "/folder";
    auto holder = std::make_unique<AdvisoryLock>(folder, LockOn::folder, 0);
    ASSERT_TRUE(holder->held());

    const auto start = std::chrono::steady_clock::now();
    const AdvisoryLock late(folder, LockOn::folder, 60);
    EXPECT_FALSE(late.held());
    EXPECT_EQ(late.error(), EWOULDBLOCK);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms) << "gave up before the wait was over";

    std::thread releaser([&] {
        std::this_thread::sleep_for(50ms);
        holder.reset();
    });
    const AdvisoryLock patient(folder, LockOn::folder, 10000);
    releaser.join();
    EXPECT_TRUE(patient.held());
}

// Another process meets the lock as this one does.
TEST_F(Locks, AnotherProcessWaitsForTheHolder) {
    const std::string path = dir_ + "/store.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const AdvisoryLock lock(path);
        const char byte = lock.held() ? '1' : '0';
        (void)!::write(ready[1], &byte, 1);
        ::usleep(200000);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, '1');
    EXPECT_EQ(AdvisoryLock(path, LockOn::file, 0).error(), EWOULDBLOCK);
    const AdvisoryLock after(path);  // waits for the child to end
    EXPECT_TRUE(after.held());
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(Locks, SharedLocksKeepOnlyExclusiveOnesOut) {
    const std::string file = dir_ + "/file.txt";
    const AdvisoryLock one(file, LockOn::file, 0, LockMode::shared);
    const AdvisoryLock two(file, LockOn::file, 0, LockMode::shared);
    EXPECT_TRUE(one.held() && two.held());
    EXPECT_EQ(AdvisoryLock(file, LockOn::file, 0).error(), EWOULDBLOCK);
}

TEST_F(Locks, WhatCannotBeLockedIsToldByErrno) {
    struct Case {
        const char* name;
        LockOn on;
        int error;
    };
    const Case cases[] = {
        {"/missing/store.lock", LockOn::lockFile, ENOENT},
        {"/folder", LockOn::lockFile, EISDIR},
        {"/missing", LockOn::folder, ENOENT},
        {"/file.txt", LockOn::folder, ENOTDIR},
        {"/folder-link", LockOn::folder, ENOTDIR},
        {"/file-link", LockOn::file, ELOOP},
        {"/missing", LockOn::file, ENOENT},
    };
    for (const Case& c : cases) {
        const AdvisoryLock lock(dir_ + c.name, c.on, 0);
        EXPECT_FALSE(lock.held()) << c.name;
        EXPECT_EQ(lock.error(), c.error) << c.name;
    }
    EXPECT_EQ(AdvisoryLock(dir_ + "/missing/store.lock").error(), ENOENT);
}

TEST_F(Locks, AMovedLockIsHeldOnceAndGivenUpOnce) {
    const std::string path = dir_ + "/store.lock";
    AdvisoryLock first(path);
    AdvisoryLock moved(std::move(first));
    EXPECT_FALSE(first.held());
    EXPECT_TRUE(moved.held());
    first = AdvisoryLock(path, LockOn::file, 0);
    EXPECT_EQ(first.error(), EWOULDBLOCK) << "still held by the moved lock";
    moved = AdvisoryLock();
    EXPECT_TRUE(AdvisoryLock(path, LockOn::file, 0).held()) << "given up by the assignment";
}
