// The file registry and the memory registry: the same operations on a RegTree, the file one
// reading its file whenever it changed and replacing it atomically under a lock on every change.
// The file is read and written through platform::fileSystem(), so a test's failing disk reaches it.
#include "platform/registry_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <utility>

#include "platform/errors.h"
#include "platform/filesystem.h"
#include "platform/registry_tree.h"
#include "platform/services.h"

namespace platform {
namespace {

using detail::RegKey;
using detail::RegTree;

// An empty file (as a user leaves it after clearing the file by hand) is an empty store.
RegTree parseStore(const std::string& bytes, RegTree::Problems& problems) {
    if (bytes.empty()) return RegTree();
    return RegTree::parseKeeping(bytes, problems);
}

// The operations, written once against two primitives.
class TreeStore : public RegistryStore {
public:
    std::optional<RegValue> queryValue(RootKey root, const std::string& keyPath, const std::string& name) override {
        std::optional<RegValue> out;
        read(true, [&](RegTree& tree) {
            RegKey* key = tree.find(root, keyPath);
            const RegValue* value = key ? key->findValue(name) : nullptr;
            if (value) out = *value;
        });
        return out;
    }

    bool keyExists(RootKey root, const std::string& keyPath) override {
        bool found = false;
        read(false, [&](RegTree& tree) { found = tree.find(root, keyPath) != nullptr; });
        return found;
    }

    bool createKey(RootKey root, const std::string& keyPath) override {
        return change([&](RegTree& tree) { return tree.create(root, keyPath) != nullptr; });
    }

    bool setValue(RootKey root, const std::string& keyPath, const std::string& name, const RegValue& value,
                  Durability durability) override {
        return change(
            [&](RegTree& tree) {
                RegKey* key = tree.create(root, keyPath);
                if (key) key->setValue(name, value);
                return key != nullptr;
            },
            durability);
    }

    bool setValues(RootKey root, const std::string& keyPath,
                   const std::vector<std::pair<std::string, RegValue>>& values, Durability durability) override {
        return change(
            [&](RegTree& tree) {
                RegKey* key = tree.create(root, keyPath);
                if (key)
                    for (const auto& [name, value] : values) key->setValue(name, value);
                return key != nullptr;
            },
            durability);
    }

    bool updateValue(RootKey root, const std::string& keyPath, const std::string& name,
                     const std::function<std::optional<RegValue>(const RegValue* stored)>& update,
                     Durability durability) override {
        return change(
            [&](RegTree& tree) {
                RegKey* key = tree.find(root, keyPath);
                std::optional<RegValue> next = update(key ? key->findValue(name) : nullptr);
                if (!next) return true;
                if (!key) key = tree.create(root, keyPath);
                if (key) key->setValue(name, std::move(*next));
                return key != nullptr;
            },
            durability);
    }

    bool deleteValue(RootKey root, const std::string& keyPath, const std::string& name) override {
        return change([&](RegTree& tree) {
            RegKey* key = tree.find(root, keyPath);
            return key && key->eraseValue(name);
        });
    }

    bool deleteKey(RootKey root, const std::string& keyPath) override {
        return change([&](RegTree& tree) { return tree.erase(root, keyPath); });
    }

    std::vector<std::string> valueNames(RootKey root, const std::string& keyPath) override {
        std::vector<std::string> names;
        read(false, [&](RegTree& tree) {
            if (RegKey* key = tree.find(root, keyPath))
                for (const auto& value : key->values()) names.push_back(value.first);
        });
        return names;
    }

    std::vector<std::string> subKeyNames(RootKey root, const std::string& keyPath) override {
        std::vector<std::string> names;
        read(false, [&](RegTree& tree) {
            if (RegKey* key = tree.find(root, keyPath))
                for (const auto& sub : key->subKeys()) names.push_back(sub->name());
        });
        return names;
    }

protected:
    // Shows `use` the current tree; when there is none to show it is not called. With
    // `strict`, a store that cannot be read at all throws NumberedError.
    virtual void read(bool strict, const std::function<void(RegTree&)>& use) = 0;
    // Applies `edit` to the current tree and keeps the result when it returns true, as far
    // as `durability` says. False when `edit` refused or the result could not be kept; the
    // store is then unchanged.
    virtual bool change(const std::function<bool(RegTree&)>& edit, Durability durability = Durability::durable) = 0;
};

class MemoryStore final : public TreeStore {
protected:
    void read(bool, const std::function<void(RegTree&)>& use) override {
        std::lock_guard lock(mutex_);
        use(tree_);
    }

    // The edits refuse before they change anything, so no copy is needed.
    bool change(const std::function<bool(RegTree&)>& edit, Durability) override {
        std::lock_guard lock(mutex_);
        return edit(tree_);
    }

private:
    std::mutex mutex_;
    RegTree tree_;
};

class FileStore final : public TreeStore {
public:
    explicit FileStore(std::string path) : path_(std::move(path)) {}

    StoreFailure lastFailure() const override {
        std::lock_guard lock(mutex_);
        return failure_;
    }

    std::optional<StoreDamage> takeDamage() override {
        std::lock_guard lock(mutex_);
        return std::exchange(damage_, std::nullopt);
    }

protected:
    void read(bool strict, const std::function<void(RegTree&)>& use) override {
        std::lock_guard lock(mutex_);
        readHeld(strict, use, true);
    }

    bool change(const std::function<bool(RegTree&)>& edit, Durability durability) override {
        std::lock_guard lock(mutex_);
        return changeHeld(edit, durability);
    }

private:
    // No lock: writers rename a complete file into place, so a reader sees one whole version.
    // The file is parsed again only when its stamp changed since the last parse; as every
    // writer renames a new file into place, any change shows in the stamp.
    void readHeld(bool strict, const std::function<void(RegTree&)>& use, bool repair) {
        FileSystem& files = fileSystem();
        const std::optional<FileStamp> stamp = files.stamp(path_);
        if (parsedIs(stamp)) {
            use(parsed_->tree);
            return;
        }
        auto bytes = files.readAll(path_);
        if (!bytes) {
            const int error = errno;
            if (error == ENOENT) {
                RegTree empty;
                use(empty);
            } else if (strict) {
                throw NumberedError(kRegistryIoFailed,
                                    "Cannot read the registry file " + path_ + ": " +
                                        std::error_code(error, std::generic_category()).message(),
                                    "Registry");
            }
            return;
        }
        RegTree::Problems problems;
        RegTree tree = parseStore(*bytes, problems);
        // A file replaced while it was read is parsed again next time.
        parsed_.reset();
        if (!stamp || files.stamp(path_) != stamp) {
            use(tree);
            return;
        }
        const bool damaged = problems.lines > 0;
        parsed_.emplace(Parsed{stamp, std::move(*bytes), std::move(tree), std::move(problems)});
        // A damaged file is set aside at once, so that the user hears of it at the start; what
        // could be read serves either way.
        if (damaged && repair) changeHeld([](RegTree&) { return true; }, Durability::durable);
        if (parsed_) use(parsed_->tree);
        else readHeld(strict, use, false);  // the repair replaced the file, or failed and forgot the parse
    }

    bool changeHeld(const std::function<bool(RegTree&)>& edit, Durability durability) {
        failure_ = {};
        const auto failed = [this](int error) {
            failure_ = {error, path_};
            return false;
        };
        try {
            std::error_code ec;
            auto folder = std::filesystem::path(path_).parent_path();
            if (!folder.empty()) std::filesystem::create_directories(folder, ec);

            const AdvisoryLock fileLock(path_ + ".lock");  // released however the change ends
            if (!fileLock.held()) return failed(fileLock.error());
            // The user's own file: a link in its place is written through to the regular file
            // it names, so the link stays a link; a link to anything else is not written.
            const std::optional<std::string> kept = keptFileTarget(path_);
            if (!kept) return failed(errno);  // keptFileTarget says why
            const std::string& target = *kept;
            removeAbandonedTemporaries(target);

            // Under the lock nobody else replaces the file: the last parse serves when the
            // file is still the one it came from.
            FileSystem& files = fileSystem();
            const std::optional<FileStamp> stamp = files.stamp(path_);
            if (!parsedIs(stamp)) {
                parsed_.reset();
                auto bytes = files.readAll(path_);
                if (!bytes && errno != ENOENT) return failed(errno);  // never replace what could not be read
                RegTree::Problems problems;
                RegTree tree = bytes ? parseStore(*bytes, problems) : RegTree();
                if (!bytes) parsed_.emplace(Parsed{std::nullopt, std::nullopt, std::move(tree), {}});  // no file yet
                else parsed_.emplace(Parsed{stamp, std::move(*bytes), std::move(tree), std::move(problems)});
            }

            // The edits refuse before they change anything, so the kept tree is edited in
            // place; a failed write forgets it.
            if (!edit(parsed_->tree)) return false;

            // The lines that could not be read are dropped by this write: the file as it was is
            // kept beside first, or nothing is written.
            const bool damaged = parsed_->problems.lines > 0;
            if (damaged) {
                const std::string keptAs = keepDamagedCopy(files, *parsed_->text);
                const int error = errno;
                noteDamage(keptAs);
                if (keptAs.empty()) {
                    parsed_.reset();
                    return failed(error);
                }
            }
            std::string text = parsed_->tree.serialize();
            if (!damaged && parsed_->text && text == *parsed_->text) return true;  // nothing changed
            if (!writeAllTo(files, target, text, durability)) {
                const int error = errno;
                parsed_.reset();
                return failed(error);
            }
            parsed_->stamp = files.stamp(path_);
            parsed_->text = std::move(text);
            parsed_->problems = {};
            return true;
        } catch (const std::exception&) {
            parsed_.reset();
            return failed(0);
        }
    }

    // Every writer holds the lock while its temporary file exists, so under the lock any
    // temporary file is what a killed writer left behind.
    void removeAbandonedTemporaries(const std::string& target) {
        std::error_code ec;
        const auto folder = std::filesystem::path(target).parent_path();
        const std::string prefix = std::filesystem::path(target).filename().string() + ".tmp-";
        std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
        for (std::error_code ignored; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(it->path(), ignored);
    }

    // The copy's name, or empty (errno set) when it could not be written. Runs under the lock,
    // so no other writer races for the name.
    std::string keepDamagedCopy(FileSystem& files, const std::string& bytes) {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        struct tm local {};
        ::localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::string backup = path_ + ".corrupt-" + stamp;
        std::error_code ec;
        for (int n = 1; std::filesystem::exists(backup, ec); ++n)
            backup = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);
        return files.writeAll(backup, bytes) ? backup : std::string();
    }

    // The user hears once of each damaged version of the file: a failed repair tried again at
    // every change must not tell it again.
    void noteDamage(const std::string& keptAs) {
        if (damageNoted_ && damageNoted_ == parsed_->stamp) return;
        damageNoted_ = parsed_->stamp;
        const RegTree::Problems& problems = parsed_->problems;
        damage_ = StoreDamage{path_, problems.lines, problems.named, keptAs};
        std::cerr << "varnotel: the registry file " << path_ << " was damaged (" << problems.named.front() << ", "
                  << problems.lines << " line(s) in all); "
                  << (keptAs.empty() ? "no copy could be kept" : "kept it as " + keptAs)
                  << " and kept every other value\n";
    }

    // True when the last parse is of the file with that stamp.
    bool parsedIs(const std::optional<FileStamp>& stamp) const { return stamp && parsed_ && parsed_->stamp == stamp; }

    // The last parse of the file: its stamp, its text, its tree and the lines of the text left
    // out of the tree. Without a stamp it serves no read; without a text it stands for a file
    // that was missing.
    struct Parsed {
        std::optional<FileStamp> stamp;
        std::optional<std::string> text;
        RegTree tree;
        RegTree::Problems problems;
    };

    std::string path_;
    mutable std::mutex mutex_;  // guards everything below
    std::optional<Parsed> parsed_;
    StoreFailure failure_;
    std::optional<StoreDamage> damage_;
    std::optional<FileStamp> damageNoted_;
};

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string defaultRegistryPath() {
    if (auto path = environment("VARNOTEL_REGISTRY"); !path.empty()) return path;
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') {  // relative values are to be ignored
        std::string home = environment("HOME");
        if (home.empty())
            if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
        config = home + "/.config";
    }
    return config + "/varnotel/registry.reg";
}

std::unique_ptr<RegistryStore> makeFileRegistry(const std::string& path) { return std::make_unique<FileStore>(path); }

std::unique_ptr<RegistryStore> makeMemoryRegistry() { return std::make_unique<MemoryStore>(); }

}  // namespace platform
