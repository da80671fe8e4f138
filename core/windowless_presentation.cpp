#include "core/windowless_presentation.h"

#include "core/errors.h"
#include "platform/filesystem.h"
#include "platform/services.h"

namespace plorin {

std::optional<std::string> presentationTooLarge(const std::string& path) {
    const std::optional<platform::FileStamp> stamp = platform::fileSystem().stamp(path);
    if (!stamp || stamp->size < 0 || static_cast<std::uint64_t>(stamp->size) <= kMostLibraryPresentationBytes)
        return std::nullopt;
    const auto megabytes = [](std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20); };
    return "The presentation '" + path + "' is too large to be used as a library: it holds " +
           megabytes(static_cast<std::uint64_t>(stamp->size)) + " MB, and at most " +
           megabytes(kMostLibraryPresentationBytes) + " MB are read.\r\nPlease use a smaller presentation.";
}

host::Presentation& WindowlessPresentation::open(host::Application& app, const std::string& path) {
    close();
    if (const auto tooLarge = presentationTooLarge(path)) raiseError(errFileTooLarge, *tooLarge);
    return hold(app.Presentations().Open(path, false, false, false));
}

host::Presentation& WindowlessPresentation::hold(std::shared_ptr<host::Presentation> presentation) {
    close();
    presentation_ = std::move(presentation);
    return *presentation_;
}

void WindowlessPresentation::close() noexcept {
    if (!presentation_) return;
    ignoreErrors([&] { presentation_->setSaved(true); });
    ignoreErrors([&] {
        if (!presentation_->closed()) presentation_->Close();
    });
    presentation_.reset();
}

}  // namespace plorin
