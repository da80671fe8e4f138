// Tags: named text values, kept in insertion order with upper-case names.
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "host/ascii.h"
#include "host/host.h"

namespace host {

namespace {

void requireIndex(int index, int count) {
    if (index < 1 || index > count)
        throw HostError(E_FAIL, "Tags (unknown member) : Integer out of range. " + std::to_string(index) +
                                    " is not in the valid range of 1 to " + std::to_string(count) + ".");
}

}  // namespace

std::string Tags::Name(int index) const {
    requireIndex(index, Count());
    return items_[static_cast<std::size_t>(index - 1)].first;
}

std::string Tags::Value(int index) const {
    requireIndex(index, Count());
    return items_[static_cast<std::size_t>(index - 1)].second;
}

namespace {

// Upper case of ASCII letters only, as names compare.
struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        std::size_t h = 14695981039346656037ull;
        for (const char c : s) h = (h ^ static_cast<unsigned char>(detail::asciiUpper(c))) * 1099511628211ull;
        return h;
    }
};

struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return detail::equalsNoCase(a, b); }
};

// The names the add-ins use are few and are kept for the process. Names read from a file can
// be anything, so only so many (and so long) are kept; a name past that is the tag's own copy,
// and a process that reads file after file does not grow with every name it ever saw.
constexpr std::size_t kMaxKeptNames = 4096;
constexpr std::size_t kMaxKeptNameLength = 256;

std::shared_ptr<const std::string> keptTagName(std::string_view name) {
    static std::mutex guard;
    static auto* names = new std::unordered_map<std::string, std::shared_ptr<const std::string>, NoCaseHash,
                                                NoCaseEqual>;  // never destroyed: tags may outlive statics
    const std::lock_guard<std::mutex> lock(guard);
    if (auto found = names->find(name); found != names->end()) return found->second;
    auto upper = std::make_shared<const std::string>(detail::asciiUpper(name));
    if (names->size() < kMaxKeptNames && name.size() <= kMaxKeptNameLength) names->emplace(*upper, upper);
    return upper;
}

// Names are kept upper-case; a name asked for matches in any case.
template <class Items>
auto findTag(Items& items, std::string_view name) {
    return std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first.matches(name); });
}

bool matchesUpper(const std::string& upper, std::string_view name) {
    if (upper.size() != name.size()) return false;
    for (std::size_t i = 0; i < upper.size(); ++i)
        if (detail::asciiUpper(name[i]) != upper[i]) return false;
    return true;
}

}  // namespace

// A run tags shape after shape with the same few names: those are found among the last ones
// made, without hashing the name or taking the lock.
TagName::TagName(std::string_view name) {
    thread_local std::array<std::shared_ptr<const std::string>, 4> recent{};
    thread_local std::size_t next = 0;
    for (const auto& known : recent)
        if (known && matchesUpper(*known, name)) {
            name_ = known;
            return;
        }
    name_ = keptTagName(name);
    recent[next++ % recent.size()] = name_;
}

bool TagName::matches(std::string_view name) const { return matchesUpper(*name_, name); }

std::string Tags::Item(std::string_view name) const {
    auto it = findTag(items_, name);
    return it == items_.end() ? std::string() : it->second;
}

void Tags::Add(std::string_view name, std::string value) {
    if (name.empty()) throw HostError(E_FAIL, "Tags.Add : Invalid request. A tag needs a name.");
    auto it = findTag(items_, name);
    if (it != items_.end()) it->second = std::move(value);
    else {
        if (items_.empty()) items_.reserve(4);  // shapes and slides mostly carry a few
        items_.emplace_back(TagName(name), std::move(value));
    }
    if (onChange_) onChange_();
}

void Tags::Delete(std::string_view name) {
    auto it = findTag(items_, name);
    if (it == items_.end()) return;
    items_.erase(it);
    if (onChange_) onChange_();
}

}  // namespace host
