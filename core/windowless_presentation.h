// A presentation the add-in opens or makes without a window for its own use (templates,
// the My Elements library): it never stays open behind the user's back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/host.h"

namespace plorin {

// The longest presentation the add-in opens for its own use: far beyond a real library
// (templates of some 40 KB, a My Elements library of hundreds of elements in about 1 MB).
// Opening one costs the host about ten times its length, and drawing a thumbnail of one long
// text up to some thirty-five times: 8 MB keeps that under 300 MB.
constexpr std::uint64_t kMostLibraryPresentationBytes = 8u << 20;
// The message for a presentation file longer than that, or nothing (also for a missing file:
// opening it says so).
std::optional<std::string> presentationTooLarge(const std::string& path);

// A presentation the add-in opened or made without a window for its own use. It is marked
// saved (so that closing never asks) and closed when the holder lets go or goes, whatever
// happened in between.
class WindowlessPresentation {
public:
    WindowlessPresentation() = default;
    WindowlessPresentation(const WindowlessPresentation&) = delete;
    WindowlessPresentation& operator=(const WindowlessPresentation&) = delete;
    ~WindowlessPresentation() { close(); }

    // Opens the file read-write, not untitled, without a window (closing what was held).
    // Host errors pass through; nothing is held then. A file over
    // kMostLibraryPresentationBytes is not opened: errFileTooLarge, with the message.
    host::Presentation& open(host::Application& app, const std::string& path);
    // Holds a presentation made by the caller (closing what was held).
    host::Presentation& hold(std::shared_ptr<host::Presentation> presentation);
    // Marks it saved and closes it; never throws. Nothing happens when nothing is held.
    void close() noexcept;

    explicit operator bool() const { return presentation_ != nullptr; }
    host::Presentation* operator->() const { return presentation_.get(); }
    host::Presentation& operator*() const { return *presentation_; }

private:
    std::shared_ptr<host::Presentation> presentation_;
};

}  // namespace plorin
