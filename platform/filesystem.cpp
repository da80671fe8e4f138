// The disk as a FileSystem: std::filesystem with error codes, so that no call throws; the
// whole-file reads and atomic writes are plain POSIX because their errors matter to callers.
#include "platform/filesystem.h"

#include <cstdio>

#include <fcntl.h>
#include <linux/aio_abi.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>

namespace platform {
namespace fs = std::filesystem;

namespace {

bool writeFully(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename inside the folder survive a power cut; failure only weakens that promise.
void syncFolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr std::size_t kFlushBatch = 128;  // descriptors flushed together at most

// Flushes every descriptor (fsync; at most kFlushBatch), all at once: the file system then
// takes them to the disk in one or two journal commits, where flushing them one after another
// makes each wait for a commit of its own (about 4 ms each on a busy disk). The kernel's
// asynchronous requests serve; their context is made once and kept, as giving one up waits
// tens of milliseconds. Where there is none, one after another.
bool flushAll(const std::vector<int>& fds) {
    static const aio_context_t context = [] {
        aio_context_t made = 0;
        return ::syscall(SYS_io_setup, static_cast<long>(kFlushBatch), &made) == 0 ? made : 0;
    }();
    static std::mutex contextMutex;  // its events are waited for by one flush at a time
    std::size_t submitted = 0;
    bool ok = true;
    if (context != 0 && !fds.empty() && fds.size() <= kFlushBatch) {
        std::lock_guard lock(contextMutex);
        auto requests = std::make_unique<iocb[]>(fds.size());
        std::vector<iocb*> pointers(fds.size());
        for (std::size_t i = 0; i < fds.size(); ++i) {
            requests[i] = iocb{};
            requests[i].aio_fildes = static_cast<std::uint32_t>(fds[i]);
            requests[i].aio_lio_opcode = IOCB_CMD_FSYNC;
            pointers[i] = &requests[i];
        }
        while (submitted < fds.size()) {
            const long n = ::syscall(SYS_io_submit, context, static_cast<long>(fds.size() - submitted),
                                     pointers.data() + submitted);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            submitted += static_cast<std::size_t>(n);
        }
        std::vector<io_event> events(fds.size());
        for (std::size_t done = 0; done < submitted;) {
            const long n =
                ::syscall(SYS_io_getevents, context, 1L, static_cast<long>(submitted - done), events.data(), nullptr);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Requests still in flight write into their buffers: those are given up, not freed.
                requests.release();
                return false;
            }
            for (long i = 0; i < n; ++i) ok = ok && events[static_cast<std::size_t>(i)].res == 0;
            done += static_cast<std::size_t>(n);
        }
    }
    // What the kernel would not take asynchronously is flushed here.
    for (std::size_t i = submitted; i < fds.size(); ++i) ok = ::fsync(fds[i]) == 0 && ok;
    return ok;
}

std::vector<std::string> listEntries(const std::string& folder, bool wantFolders) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        auto status = it->status(statusError);  // follows links, as a file dialog would
        if (statusError) continue;
        if (wantFolders ? fs::is_directory(status) : fs::is_regular_file(status))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class DiskNewFile final : public NewFile {
public:
    explicit DiskNewFile(int fd) : fd_(fd) {}
    ~DiskNewFile() override { close(); }
    bool write(const char* data, std::size_t size) override {
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = fd_ < 0 ? -1 : ::write(fd_, data + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool close() override {
        if (fd_ < 0) return true;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    int fd_;
};

class DiskFolderLock final : public FolderLock {
public:
    explicit DiskFolderLock(AdvisoryLock lock) : lock_(std::move(lock)) {}

private:
    AdvisoryLock lock_;  // given up with the object
};

class DiskFileSystem final : public FileSystem {
public:
    bool fileExists(const std::string& path) override {
        std::error_code ec;
        return fs::is_regular_file(path, ec);
    }

    bool folderExists(const std::string& path) override {
        std::error_code ec;
        return !path.empty() && fs::is_directory(path, ec);
    }

    bool createFolder(const std::string& path) override {
        std::error_code ec;
        return !path.empty() && fs::create_directory(path, ec) && !ec;  // an existing one counts as failure
    }

    bool canWriteIn(const std::string& folder) override {
        return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
    }

    bool deleteFile(const std::string& path) override {
        std::error_code ec;
        auto status = fs::symlink_status(path, ec);
        if (ec || fs::is_directory(status)) return false;
        return fs::remove(path, ec) && !ec;
    }

    bool copyFile(const std::string& from, const std::string& to, bool overwrite) override {
        std::error_code ec;
        if (to.empty() || !fs::is_regular_file(from, ec)) return false;
        // As a whole-file write: a link at `to` is replaced, not written through, and nothing
        // that is no regular file is ever replaced. The copy is made beside and renamed (or,
        // when nothing may be replaced, linked) into place, so it is whole or absent.
        struct stat old {};
        const bool exists = ::lstat(to.c_str(), &old) == 0;
        if (exists && (!overwrite || (!S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)))) {
            errno = !overwrite ? EEXIST : S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        static std::atomic<unsigned> counter{0};
        const std::string temp = to + ".copy-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        if (!fs::copy_file(from, temp, fs::copy_options::none, ec) || ec) {
            fs::remove(temp, ec);
            return false;
        }
        if (exists && S_ISREG(old.st_mode)) ::chmod(temp.c_str(), old.st_mode & 07777);  // as a rewrite keeps it
        const bool placed = overwrite ? ::rename(temp.c_str(), to.c_str()) == 0 : ::link(temp.c_str(), to.c_str()) == 0;
        const int error = errno;
        if (!placed || !overwrite) ::unlink(temp.c_str());
        errno = error;
        if (placed) notFlushed(to);
        return placed;
    }

    bool renameFile(const std::string& from, const std::string& to) override {
        if (from.empty() || to.empty()) return false;
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(from, ec))) return false;
        return ::rename(from.c_str(), to.c_str()) == 0;
    }

    std::optional<std::string> readAll(const std::string& path) override {
        int error = 0;
        auto bytes = readFileBytes(path, error);
        if (!bytes) errno = error;
        return bytes;
    }

    std::optional<std::string> readStart(const std::string& path, std::size_t count) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) return std::nullopt;
        std::optional<std::string> bytes;
        struct stat info {};
        int error = 0;
        if (::fstat(fd, &info) != 0) {
            error = errno;
        } else if (!S_ISREG(info.st_mode)) {
            error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;  // as readAll refuses them
        } else {
            std::string data(count, '\0');
            std::size_t used = 0;
            while (used < count) {
                const ssize_t n = ::read(fd, data.data() + used, count - used);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    if (n < 0) error = errno;
                    break;
                }
                used += static_cast<std::size_t>(n);
            }
            if (error == 0) {
                data.resize(used);
                bytes = std::move(data);
            }
        }
        ::close(fd);
        if (!bytes) errno = error;
        return bytes;
    }

    std::optional<StampedContents> readAllStamped(const std::string& path) override {
        int error = 0;
        std::optional<FileStamp> stamp;
        auto bytes = readFileBytes(path, error, &stamp);
        if (!bytes) {
            errno = error;
            return std::nullopt;
        }
        return StampedContents{std::move(*bytes), stamp};
    }

    bool writeAll(const std::string& path, const std::string& bytes) override {
        return writeFileAtomically(path, bytes);
    }

    bool writeAllFlushed(const std::string& path, const std::string& bytes) override {
        return writeFileAtomically(path, bytes, Durability::flushed);
    }

    bool writeAllCached(const std::string& path, const std::string& bytes) override {
        // What is rebuilt mostly comes out as it was (a gallery drawn again after its library
        // was saved): a file already holding exactly these bytes is left alone. Replacing it
        // would take a new file and set the old one's blocks free, which some disks make the
        // writer wait for.
        struct stat existing {};  // the file itself: a link in its place is replaced
        if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
            existing.st_size == static_cast<off_t>(bytes.size())) {
            int error = 0;
            if (readFileBytes(path, error) == bytes) {
                notFlushed(path);  // it may be a write of this process still on its way
                return true;
            }
        }
        if (!writeFileAtomically(path, bytes, Durability::cached)) return false;
        notFlushed(path);
        return true;
    }

    // Only the files this process wrote cached or copied below the folder, and the folders
    // holding them: a flush of the whole disk would wait for every other program's writes too.
    bool flushFolder(const std::string& folder) override {
        const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
        const std::string own = folder.empty() ? "." : folder;
        std::vector<std::string> files;
        std::set<std::string> folders;
        {
            std::lock_guard lock(pendingMutex_);
            for (auto it = pending_.lower_bound(prefix); it != pending_.end() && it->rfind(prefix, 0) == 0;) {
                files.push_back(*it);
                folders.insert(it->substr(0, it->rfind('/') + 1));
                it = pending_.erase(it);
            }
        }
        bool ok = true;
        folders.erase(prefix);
        folders.insert(own);
        for (std::size_t first = 0; first < files.size() + folders.size(); first += kFlushBatch) {
            std::vector<int> open;
            for (std::size_t i = first; i < files.size() + folders.size() && i < first + kFlushBatch; ++i) {
                const bool isFile = i < files.size();
                const std::string& at = isFile ? files[i] : *std::next(folders.begin(), i - files.size());
                const int fd =
                    ::open(at.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (isFile ? O_NOFOLLOW : O_DIRECTORY));
                if (fd < 0) {
                    ok = ok && errno == ENOENT && at != own;  // gone since: nothing of it to keep
                    continue;
                }
                if (isFile) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // under way while the rest open
                open.push_back(fd);
            }
            ok = flushAll(open) && ok;
            for (const int fd : open) ::close(fd);
        }
        if (!ok) {  // tried again by the next flush
            std::lock_guard lock(pendingMutex_);
            pending_.insert(files.begin(), files.end());
        }
        return ok;
    }

    std::optional<double> lastModified(const std::string& path) override {
        struct stat info {};
        if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
        return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
    }

    std::optional<FileStamp> stamp(const std::string& path) override { return fileStamp(path); }

    std::vector<std::string> listFiles(const std::string& folder) override {
        try {
            return listEntries(folder, false);
        } catch (...) {  // allocation failure only
            return {};
        }
    }

    std::vector<std::string> listFolders(const std::string& folder) override {
        try {
            return listEntries(folder, true);
        } catch (...) {
            return {};
        }
    }

    std::unique_ptr<NewFile> createFile(const std::string& path) override {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return nullptr;
        try {
            return std::make_unique<DiskNewFile>(fd);
        } catch (...) {
            ::close(fd);
            errno = ENOMEM;
            return nullptr;
        }
    }

    bool removeFolder(const std::string& path) override {
        std::error_code ec;
        const auto status = fs::symlink_status(path, ec);
        if (status.type() == fs::file_type::not_found) return true;
        if (ec || !fs::is_directory(status)) return false;
        fs::remove_all(path, ec);  // takes links inside away as links
        return !ec;
    }

    std::unique_ptr<FolderLock> lockFolder(const std::string& path, long waitMs) override {
        AdvisoryLock lock(path, LockOn::folder, waitMs);
        if (!lock.held()) {
            errno = lock.error();
            return nullptr;
        }
        try {
            return std::make_unique<DiskFolderLock>(std::move(lock));
        } catch (...) {
            errno = ENOMEM;
            return nullptr;
        }
    }

private:
    void notFlushed(const std::string& path) {
        try {
            std::lock_guard lock(pendingMutex_);
            pending_.insert(path);
        } catch (...) {  // allocation failure: that file's flush is only weaker
        }
    }

    // Files written cached or copied and not yet flushed, by path: a folder's are one range.
    std::mutex pendingMutex_;
    std::set<std::string> pending_;
};

}  // namespace

FileSystem& realFileSystem() {
    static DiskFileSystem disk;
    return disk;
}

bool writeAllTo(FileSystem& files, const std::string& path, const std::string& bytes, Durability durability) {
    switch (durability) {
        case Durability::durable: return files.writeAll(path, bytes);
        case Durability::flushed: return files.writeAllFlushed(path, bytes);
        case Durability::cached: return files.writeAllCached(path, bytes);
    }
    return false;
}

namespace {

FileStamp stampOf(const struct stat& info) {
    const auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size), ns(info.st_mtim), ns(info.st_ctim)};
}

}  // namespace

std::optional<std::string> readFileBytes(const std::string& path, int& error, std::optional<FileStamp>* stamp,
                                         std::size_t maxBytes) noexcept {
    // Opened without blocking, so a FIFO or a device in the file's place is refused below
    // instead of waiting for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    } else if (static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0)) > maxBytes) {
        error = EFBIG;
    } else if (::fcntl(fd, F_SETFL, 0) != 0) {
        error = errno;
    } else {
        try {
            // Read straight into the text, sized as the file is; a file that grows meanwhile
            // is read on to its end.
            std::string data(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1, '\0');
            std::size_t used = 0;
            for (;;) {
                if (used > maxBytes) {
                    error = EFBIG;  // it grew past the bound while being read
                    break;
                }
                if (used == data.size()) data.resize(std::min(data.size() * 2, maxBytes + 1));
                ssize_t n = ::read(fd, data.data() + used, data.size() - used);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    error = errno;
                    break;
                }
                // A regular file reads short only at its end: no read is needed to see it end.
                const bool atEnd = n == 0 || used + static_cast<std::size_t>(n) < data.size();
                used += static_cast<std::size_t>(n);
                if (atEnd) {
                    data.resize(used);
                    bytes = std::move(data);
                    break;
                }
            }
        } catch (...) {
            error = ENOMEM;
        }
        // The stamp belongs to the contents only when nothing changed the file meanwhile.
        struct stat after {};
        if (stamp && bytes && ::fstat(fd, &after) == 0 && stampOf(after) == stampOf(info)) *stamp = stampOf(info);
    }
    ::close(fd);
    return bytes;
}

std::optional<FileStamp> fileStamp(const std::string& path) noexcept {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return stampOf(info);
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, Durability durability) noexcept {
    try {
        // Only a regular file or a link is ever replaced, and a link as a link: it is not
        // followed. Renaming over a FIFO, a device or a socket would put our bytes in the place
        // of something that is no file of ours.
        struct stat old {};
        const bool exists = ::lstat(path.c_str(), &old) == 0;
        if (exists && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
            errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        static std::atomic<unsigned> counter{0};
        std::string temp;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) return false;
        }
        if (fd < 0) return false;
        if (exists && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
        const bool flushFile = durability != Durability::cached;
        bool ok = writeFully(fd, bytes) && (!flushFile || ::fsync(fd) == 0);
        ok = ::close(fd) == 0 && ok;
        if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
            if (durability == Durability::durable) syncFolderOf(path);
            return true;
        }
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    } catch (...) {
        return false;
    }
}

std::optional<std::string> keptFileTarget(const std::string& path) {
    const std::string target = resolveLinks(path);
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode)) return target;
        errno = S_ISDIR(info.st_mode) ? EISDIR : S_ISLNK(info.st_mode) ? ELOOP : EINVAL;
        return std::nullopt;
    }
    if (errno == ENOENT) return target;  // a file the user's link names, made by this write
    return std::nullopt;
}

bool ensurePrivateFolder(const std::string& path) noexcept {
    if (path.empty()) return false;
    std::string folder = path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
    return (info.st_mode & 0077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

std::string privateFolderIn(const std::string& parent, const std::string& prefix) noexcept {
    try {
        std::string base = parent + prefix + "-" + std::to_string(::geteuid());
        if (ensurePrivateFolder(base)) return base + "/";
        std::string fresh = base + "-XXXXXX";
        if (::mkdtemp(fresh.data())) return fresh + "/";  // mkdtemp makes it 0700
    } catch (...) {                                       // allocation failure only
    }
    return {};
}

bool createNewFile(const std::string& path) noexcept {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

FileHold::FileHold(const std::string& path) noexcept : lock_(path, LockOn::file, 0, LockMode::shared) {
    // Inheritable on purpose: the program started next keeps the hold.
    if (!lock_.passOnToStartedPrograms()) lock_ = AdvisoryLock();
}

bool isFileHeld(const std::string& path) noexcept {
    // Locks belong to openings, not processes: this one meets holds of this process too.
    const AdvisoryLock probe(path, LockOn::file, 0);
    return probe.error() == EWOULDBLOCK;
}

std::string resolveLinks(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit on a chain of links
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(n));
        if (target.front() != '/') {
            const auto slash = at.rfind('/');
            if (slash != std::string::npos) target = at.substr(0, slash + 1) + target;
        }
        at = target;
    }
    return path;
}

}  // namespace platform
