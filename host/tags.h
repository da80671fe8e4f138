// Tags: named text values on a presentation, slide or shape (host/tags.cpp). Part of
// host/host.h.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

// A tag's name in upper case, shared: every shape carries the same few names, so a lookup
// compares against text already at hand instead of each shape's own copy.
class TagName {
public:
    explicit TagName(std::string_view name);  // in any case
    const std::string& str() const { return *name_; }
    operator const std::string&() const { return *name_; }  // NOLINT: a name reads as text
    const char* c_str() const { return name_->c_str(); }
    bool operator==(const TagName& other) const { return name_ == other.name_ || *name_ == *other.name_; }
    // The name asked for, in any case.
    bool matches(std::string_view name) const;
    friend std::ostream& operator<<(std::ostream& out, const TagName& name) { return out << *name.name_; }

private:
    std::shared_ptr<const std::string> name_;
};

// Named text values on a presentation, slide or shape. Names compare without regard to
// case and are stored in upper case, as the host does.
class Tags {
public:
    Tags() = default;
    // A copy holds the same values but reports changes to nobody.
    Tags(const Tags& other) : items_(other.items_) {}
    Tags& operator=(const Tags& other) {
        items_ = other.items_;
        return *this;
    }

    int Count() const { return static_cast<int>(items_.size()); }
    std::string Name(int index) const;                   // 1-based; throws HostError when out of range
    std::string Value(int index) const;                  // 1-based
    std::string Item(std::string_view name) const;       // "" when missing
    void Add(std::string_view name, std::string value);  // replaces an existing one
    void Delete(std::string_view name);                  // nothing when missing
    const std::vector<std::pair<TagName, std::string>>& all() const { return items_; }

    // Stand-in: called after every Add and effective Delete, so that the owning presentation
    // can note that it has unsaved changes.
    void onChange(std::function<void()> notify) { onChange_ = std::move(notify); }

private:
    std::vector<std::pair<TagName, std::string>> items_;
    std::function<void()> onChange_;
};

}  // namespace host
