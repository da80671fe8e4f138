#include "platform/advisory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

namespace platform {

namespace {

constexpr long kBlocking = -1;

int openFor(const std::string& path, LockOn on) noexcept {
    switch (on) {
        case LockOn::lockFile: return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        case LockOn::folder: return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Without blocking, so a FIFO in the file's place does not wait for a writer.
        case LockOn::file: return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    errno = EINVAL;
    return -1;
}

}  // namespace

AdvisoryLock::AdvisoryLock(const std::string& path) noexcept {
    take(openFor(path, LockOn::lockFile), kBlocking, LockMode::exclusive);
}

AdvisoryLock::AdvisoryLock(const std::string& path, LockOn on, long waitMs, LockMode mode) noexcept {
    take(openFor(path, on), waitMs < 0 ? 0 : waitMs, mode);
}

AdvisoryLock::~AdvisoryLock() { release(); }

AdvisoryLock::AdvisoryLock(AdvisoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(std::exchange(other.error_, 0)) {}

AdvisoryLock& AdvisoryLock::operator=(AdvisoryLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        error_ = std::exchange(other.error_, 0);
    }
    return *this;
}

bool AdvisoryLock::passOnToStartedPrograms() noexcept { return held() && ::fcntl(fd_, F_SETFD, 0) == 0; }

void AdvisoryLock::take(int fd, long waitMs, LockMode mode) noexcept {
    if (fd < 0) {
        error_ = errno;
        return;
    }
    const int kind = mode == LockMode::shared ? LOCK_SH : LOCK_EX;
    const bool blocking = waitMs == kBlocking;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(blocking ? 0 : waitMs);
    // A timed wait polls: a blocking flock cannot be given a deadline.
    while (::flock(fd, blocking ? kind : kind | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (blocking || errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
            error_ = errno;
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    fd_ = fd;
}

void AdvisoryLock::release() noexcept {
    if (fd_ >= 0) ::close(fd_);  // closing the last opening gives the lock up
    fd_ = -1;
}

}  // namespace platform
