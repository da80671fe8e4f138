// The one file system for tests that need the disk to fail: it passes every call on to another
// file system and fails the nth call of a kind (only that one, or from then on) with a chosen
// errno, as a full disk, a file held open elsewhere or a failing flush would. It also writes
// down every call that can fail, so that a test can see what a writer did and in which order.
//
// It also keeps what a power cut would leave (powerCut): from settle() on, every whole-file
// write and copy counts as on the disk only as far as its durability took it:
// - writeAll: the file and its rename at once (and any earlier writeAllFlushed rename in its
//   folder with it);
// - writeAllFlushed: the data at once, the rename only with a later writeAll in the folder or a
//   flushFolder above it; until then the cut brings back what the file held before;
// - writeAllCached and copyFile: nothing until a flushFolder above it; until then the cut leaves
//   the file empty, the worst a file system does (the rename reached the disk, the data not).
// Renames and deletions reach the disk at once (the file system's journal keeps them in order).
#pragma once

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/filesystem.h"
#include "platform/services.h"

namespace test_support {

// The calls that can fail (a query such as fileExists answers, it does not fail). writeAll
// stands for the three whole-file writes; writeFile for each piece written to, and the
// closing of, a file made by createFile.
enum class FsCall {
    any,
    createFolder,
    deleteFile,
    copyFile,
    renameFile,
    readAll,
    writeAll,
    flushFolder,
    createFile,
    writeFile,
    removeFolder,
    lockFolder,
};

struct Fault {
    FsCall call = FsCall::any;
    int nth = 0;                    // the matching call that fails, counted from 1; 0: none fails
    bool persistent = false;        // also every matching call after it
    int error = EIO;                // errno of a failed call
    std::string pathContains;       // only calls with a path containing this count
    std::function<void()> instead;  // run at the fault in place of failing (a test's kill)
};

// The nth call of a kind whose path contains `pathContains` fails (with `persistent`, every
// later one too) with errno `error`.
inline Fault failCall(FsCall call, int nth, bool persistent = false, int error = EIO, std::string pathContains = {}) {
    Fault fault;
    fault.call = call;
    fault.nth = nth;
    fault.persistent = persistent;
    fault.error = error;
    fault.pathContains = std::move(pathContains);
    return fault;
}

class FaultyFileSystem : public platform::ForwardingFileSystem {
public:
    struct Call {
        FsCall kind;
        std::string path;  // for a copy or a rename, "from -> to"
        bool failed;
    };

    explicit FaultyFileSystem(Fault fault = {}, platform::FileSystem& target = platform::realFileSystem())
        : ForwardingFileSystem(target), fault_(std::move(fault)) {}

    // Counts matching calls afresh for a new fault.
    void arm(Fault fault) {
        fault_ = std::move(fault);
        matched_ = 0;
        failures_ = 0;
    }
    // How many calls the fault has failed so far.
    int failures() const { return failures_; }
    const std::vector<Call>& calls() const { return calls_; }
    // The paths of the calls of one kind, in order.
    std::vector<std::string> pathsOf(FsCall kind) const {
        std::vector<std::string> paths;
        for (const auto& c : calls_)
            if (c.kind == kind) paths.push_back(c.path);
        return paths;
    }
    void forgetCalls() { calls_.clear(); }

    bool createFolder(const std::string& p) override {
        return pass(FsCall::createFolder, p, [&] { return ForwardingFileSystem::createFolder(p); });
    }
    bool deleteFile(const std::string& p) override {
        return pass(FsCall::deleteFile, p, [&] { return before(p), ForwardingFileSystem::deleteFile(p); }) &&
               (!keeping_ || (disk_[p] = {Pending::none, std::nullopt, std::nullopt}, true));
    }
    bool copyFile(const std::string& f, const std::string& t, bool o) override {
        return pass(FsCall::copyFile, f + " -> " + t,
                    [&] { return before(t), ForwardingFileSystem::copyFile(f, t, o); }) &&
               onDisk(t, Pending::data, platform::realFileSystem().readAll(t).value_or(""));
    }
    bool renameFile(const std::string& f, const std::string& t) override {
        if (!pass(FsCall::renameFile, f + " -> " + t,
                  [&] { return before(f), before(t), ForwardingFileSystem::renameFile(f, t); }))
            return false;
        if (keeping_) {  // the name moves at once; what the file's data reached moves with it
            disk_[t] = disk_[f];
            disk_[f] = {Pending::none, std::nullopt, std::nullopt};
        }
        return true;
    }
    std::optional<std::string> readAll(const std::string& p) override {
        std::optional<std::string> bytes;
        pass(FsCall::readAll, p, [&] { return (bytes = ForwardingFileSystem::readAll(p)).has_value(); });
        return bytes;
    }
    bool writeAll(const std::string& p, const std::string& b) override {
        return pass(FsCall::writeAll, p, [&] { return ForwardingFileSystem::writeAll(p, b); }) &&
               onDisk(p, Pending::durable, b);
    }
    bool writeAllFlushed(const std::string& p, const std::string& b) override {
        return pass(FsCall::writeAll, p, [&] { return before(p), ForwardingFileSystem::writeAllFlushed(p, b); }) &&
               onDisk(p, Pending::rename, b);
    }
    bool writeAllCached(const std::string& p, const std::string& b) override {
        return pass(FsCall::writeAll, p, [&] { return before(p), ForwardingFileSystem::writeAllCached(p, b); }) &&
               onDisk(p, Pending::data, b);
    }
    bool flushFolder(const std::string& f) override {
        if (!pass(FsCall::flushFolder, f, [&] { return ForwardingFileSystem::flushFolder(f); })) return false;
        const std::string prefix = f.empty() || f.back() == '/' ? f : f + "/";
        for (auto& [path, state] : disk_)
            if (path.rfind(prefix, 0) == 0 && state.pending != Pending::none)
                state = {Pending::none, state.latest, state.latest};
        return true;
    }

    // Starts keeping what a power cut would leave: what the disk holds now is on it.
    void settle() {
        disk_.clear();
        keeping_ = true;
    }
    // The power cut: every file written since settle() holds what reached the disk, as above.
    // Files that hold it already are not touched (their stamps stay).
    void powerCut() {
        for (const auto& [path, state] : disk_) {
            const std::optional<std::string> kept = state.pending == Pending::data     ? std::optional<std::string>("")
                                                    : state.pending == Pending::rename ? state.old
                                                                                       : state.latest;
            auto& disk = platform::realFileSystem();
            if (disk.readAll(path) == kept) continue;
            if (kept) platform::writeFileAtomically(path, *kept);
            else disk.deleteFile(path);
        }
        disk_.clear();
        keeping_ = false;
    }
    std::unique_ptr<platform::NewFile> createFile(const std::string& p) override {
        std::unique_ptr<platform::NewFile> file;
        if (!pass(FsCall::createFile, p, [&] { return (file = ForwardingFileSystem::createFile(p)) != nullptr; }))
            return nullptr;
        return std::make_unique<FaultyNewFile>(*this, p, std::move(file));
    }
    bool removeFolder(const std::string& p) override {
        return pass(FsCall::removeFolder, p, [&] { return ForwardingFileSystem::removeFolder(p); });
    }
    std::unique_ptr<platform::FolderLock> lockFolder(const std::string& p, long w) override {
        std::unique_ptr<platform::FolderLock> lock;
        pass(FsCall::lockFolder, p, [&] { return (lock = ForwardingFileSystem::lockFolder(p, w)) != nullptr; });
        return lock;
    }

private:
    // Each piece written, and the closing, is a call that can fail.
    class FaultyNewFile final : public platform::NewFile {
    public:
        FaultyNewFile(FaultyFileSystem& owner, std::string path, std::unique_ptr<platform::NewFile> file)
            : owner_(owner), path_(std::move(path)), file_(std::move(file)) {}
        bool write(const char* data, std::size_t size) override {
            return owner_.pass(FsCall::writeFile, path_, [&] { return file_->write(data, size); });
        }
        bool close() override {
            if (closed_) return true;
            closed_ = true;
            return owner_.pass(FsCall::writeFile, path_, [&] { return file_->close(); });
        }

    private:
        FaultyFileSystem& owner_;
        std::string path_;
        std::unique_ptr<platform::NewFile> file_;
        bool closed_ = false;
    };

    template <class Forward>
    bool pass(FsCall kind, const std::string& path, Forward&& forward) {
        const bool matches =
            (fault_.call == FsCall::any || fault_.call == kind) && path.find(fault_.pathContains) != std::string::npos;
        const bool fails =
            matches && fault_.nth > 0 && (++matched_ == fault_.nth || (fault_.persistent && matched_ > fault_.nth));
        if (fails && fault_.instead) fault_.instead();
        if (fails && !fault_.instead) {
            ++failures_;
            calls_.push_back({kind, path, true});
            errno = fault_.error;
            return false;
        }
        calls_.push_back({kind, path, false});
        return forward();
    }

    // What the disk holds of a file: `latest` once nothing is pending; with data pending,
    // nothing of the last write; with its rename pending, `old`.
    enum class Pending { none, data, rename, durable };
    struct OnDisk {
        Pending pending = Pending::none;
        std::optional<std::string> latest, old;
    };
    // Notes what a file held before the first change since settle().
    bool before(const std::string& path) {
        if (keeping_ && !disk_.count(path)) {
            const auto held = platform::realFileSystem().readAll(path);
            disk_[path] = {Pending::none, held, held};
        }
        return true;
    }
    bool onDisk(const std::string& path, Pending pending, const std::string& bytes) {
        if (!keeping_) return true;
        before(path);
        OnDisk& state = disk_[path];
        if (pending == Pending::durable) {
            state = {Pending::none, bytes, bytes};
            // The folder's flush takes the renames of flushed files along.
            const std::string folder = path.substr(0, path.rfind('/') + 1);
            for (auto& [other, s] : disk_)
                if (s.pending == Pending::rename && other.rfind(folder, 0) == 0 &&
                    other.find('/', folder.size()) == std::string::npos)
                    s = {Pending::none, s.latest, s.latest};
            return true;
        }
        // What was on the disk before this write: the last version that reached it.
        const std::optional<std::string> reached = state.pending == Pending::none ? state.latest : state.old;
        // A cached write of what the disk holds already changes nothing there.
        state = {reached == bytes ? Pending::none : pending, bytes, reached};
        return true;
    }

    Fault fault_;
    int matched_ = 0, failures_ = 0;
    bool keeping_ = false;
    std::map<std::string, OnDisk> disk_;
    std::vector<Call> calls_;
};

// Installs a file system for a scope and puts back the one before.
class UsingFileSystem {
public:
    explicit UsingFileSystem(platform::FileSystem& files) : before_(platform::useFileSystem(&files)) {}
    ~UsingFileSystem() { platform::useFileSystem(before_); }
    UsingFileSystem(const UsingFileSystem&) = delete;
    UsingFileSystem& operator=(const UsingFileSystem&) = delete;

private:
    platform::FileSystem* before_;
};

}  // namespace test_support
