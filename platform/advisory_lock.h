#pragma once

#include <string>

namespace platform {

// What an advisory lock is taken on. A lock file is made (mode 0600) when missing; a folder
// or a file must exist and is never reached through a link in its last name.
enum class LockOn { lockFile, folder, file };

enum class LockMode { exclusive, shared };

// An advisory lock (flock) held for as long as the object lives, and released when it goes.
// Locks belong to openings, not processes: a second lock on the same file in this process
// waits for the first like any other holder. Failures are reported as errno values, never
// thrown: EWOULDBLOCK when another holder kept the lock past the wait.
class AdvisoryLock {
public:
    AdvisoryLock() = default;
    // Waits as long as it takes for the exclusive lock on the lock file `path`; a signal
    // arriving meanwhile does not end the wait.
    explicit AdvisoryLock(const std::string& path) noexcept;
    // Waits at most `waitMs` (0: a single try) for the lock on `path`.
    AdvisoryLock(const std::string& path, LockOn on, long waitMs, LockMode mode = LockMode::exclusive) noexcept;
    ~AdvisoryLock();
    AdvisoryLock(AdvisoryLock&& other) noexcept;
    AdvisoryLock& operator=(AdvisoryLock&& other) noexcept;

    bool held() const noexcept { return fd_ >= 0; }
    // The errno of the failure to open or lock; 0 while held.
    int error() const noexcept { return error_; }
    // Lets programs started from now on inherit the lock, so that it lasts while either this
    // object or any of them keeps it. False when the lock is not held.
    bool passOnToStartedPrograms() noexcept;

private:
    void take(int fd, long waitMs, LockMode mode) noexcept;
    void release() noexcept;

    int fd_ = -1;
    int error_ = 0;
};

}  // namespace platform
