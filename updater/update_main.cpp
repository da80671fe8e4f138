#include "updater/update_main.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "core/config.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/registry.h"
#include "core/version.h"
#include "core/web_post.h"
#include "platform/ui_driver.h"
#include "updater/dates.h"
#include "updater/error_box.h"
#include "updater/update_dialogs.h"
#include "updater/versions.h"

namespace plorinrenew {
namespace {

// Read as the default when a setting is missing; no setting ever holds it.
constexpr const char* kMissing = "\x01";

// The text of each message; the folder is the one an unwritable installation is in.
std::string messageText(Outcome outcome, const std::string& unwritableFolder) {
    const std::string askUs =
        "Please try again and contact us at " + plorin::supportEmail() + " if the problem persists.";
    switch (outcome) {
        case Outcome::updatesDisabled:
            return "Updates have been disabled in the Varnotel settings.\r\n"
                   "Please go to 'Tools', 'Settings' to enable updates.";
        case Outcome::checkMayTakeAWhile:
            return "Please note:\r\nChecking for updates may take a few minutes if your Internet Explorer proxy "
                   "settings do not allow access to " +
                   plorin::webAddress() + ".";
        case Outcome::noConnection:
            return "Connecting to the Varnotel Update server failed.\r\nPlease check your internet connection and "
                   "make sure you can access " +
                   plorin::webAddress() + " using Microsoft Internet Explorer.";
        case Outcome::databaseError:
        case Outcome::queryError:
        case Outcome::unexpectedReply:
            return "An unexpected error occurred checking for updates (" + std::to_string(static_cast<int>(outcome)) +
                   "). " + askUs;
        case Outcome::noUpdateForVersion:
            return "Currently there are no updates available for your version of Varnotel for presentations.";
        case Outcome::upToDate: return "Your version of Varnotel is up to date.";
        case Outcome::downloadFailed: return "There was an error downloading the update. " + askUs;
        case Outcome::downloadCancelled:
            return "Download cancelled, no updates have been installed.\r\n"
                   "You will be prompted to download the update again after restarting PowerPoint.";
        case Outcome::installFailed: return "There was an error installing the update. Please reinstall Varnotel.";
        case Outcome::installed: return "The update has been installed successfully.";
        case Outcome::unverifiable:
            return "The program update was not installed: the update server sent no checksums for its files, "
                   "and without them a download over an unencrypted connection (" +
                   plorin::webAddress() + ") cannot be checked.\r\nPlease contact us at " + plorin::supportEmail() +
                   ".";
        case Outcome::rolledBack:
            return "The new version of Varnotel for presentations could not be started, so the previous version "
                   "has been restored.\r\nPlease try again later and contact us at " +
                   plorin::supportEmail() + " if the problem persists.";
        case Outcome::unwritable:
            return "Varnotel for presentations cannot be updated from your user account: it is installed in " +
                   unwritableFolder +
                   ", which you may not change.\r\nAn administrator must install the update. "
                   "You will not be asked again for this version.";
        case Outcome::tooLarge:
            return "The update is too large: the update server listed more files than any update of Varnotel for "
                   "presentations holds, so nothing has been installed.\r\nYou will not be asked again for this "
                   "version. Please contact us at " +
                   plorin::supportEmail() + " if the problem persists.";
        case Outcome::certificateRefused:
            // A secure connection that failed at the certificate is no matter of the internet connection.
            return "The connection to the Varnotel Update server was refused because the server's certificate could "
                   "not be verified (" +
                   plorin::webAddress() +
                   ").\r\nThe certificate may have expired or belong to another server. Nothing has been "
                   "installed. Please contact us at " +
                   plorin::supportEmail() + ".";
    }
    return {};
}

// Notices inform, a server that answers with an error is critical, anything else that went wrong warns.
int iconOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::updatesDisabled:
        case Outcome::checkMayTakeAWhile:
        case Outcome::noUpdateForVersion:
        case Outcome::upToDate:
        case Outcome::installed: return platform::vbInformation;
        case Outcome::databaseError:
        case Outcome::queryError:
        case Outcome::unexpectedReply: return platform::vbCritical;
        default: return platform::vbExclamation;
    }
}

std::string megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / 1024 / 1024);
    return text;
}

// What the check's reply (as `classifyReply`) ends the run with; a version reply ends nothing.
std::optional<Outcome> replyOutcome(int result) {
    switch (result) {
        case 1: return std::nullopt;
        case 2: return Outcome::databaseError;
        case 3: return Outcome::queryError;
        case 4: return Outcome::noUpdateForVersion;
        case 5: return Outcome::unexpectedReply;
        default: return Outcome::noConnection;
    }
}

// Keeps a flag set for a scope.
struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
};

}  // namespace

std::string Main::builtProgramVersion() { return plorin::versionText() + ".0"; }

void Main::process() {
    AddInState& state = addInState();
    if (state.running) return;  // one run at a time
    Running running(state.running);
    *this = Main{};
    application_ = state.application;
    plorin::trap("Main, process", [&] {
        if (state.manualCheck) {
            if (!autoUpdateEnabled()) return showMessage(Outcome::updatesDisabled);
            showMessage(Outcome::checkMayTakeAWhile);
            if (const auto ended = checkForUpdate()) return showMessage(*ended);
            if (!newVersionAvailable()) return showMessage(Outcome::upToDate);
            if (askUser()) showMessage(downloadAndInstall());
            return;
        }
        // Automatic: silent until the user has been asked, and no request after a failed step.
        if (remindLater() || !autoUpdateEnabled() || checkForUpdate() || !newVersionAvailable() || !askUser()) return;
        showMessage(downloadAndInstall());
    });
    deleteTemp();
    application_ = nullptr;
}

Outcome Main::downloadAndInstall() {
    if (const auto ended = downloadUpdate()) return *ended;
    return installUpdate();
}

bool Main::remindLater() {
    bool later = false;
    plorin::trap("Main, remindLater", [&] {
        const std::string reminder = plorin::getRegistry("autoUpdateReminder", "", "0");
        double serial = 0;
        try {
            serial = plorin::toNumber(reminder);
        } catch (...) {
            serial = 0;  // not a date: no reminder holds the run back
        }
        later = std::isfinite(serial) && nowSerial() < serial;
    });
    return later;
}

bool Main::autoUpdateEnabled() {
    bool enabled = false;
    plorin::trap("Main, autoUpdateEnabled", [&] {
        programEnabled = plorin::toInteger16(plorin::getRegistry("autoUpdateProgram", "", "1"));
        customizationEnabled = plorin::toInteger16(plorin::getRegistry("autoUpdateCustomization", "", "1"));
        if (customizationEnabled == 1) programEnabled = 1;
        if (programEnabled != 1) customizationEnabled = 0;
        enabled = programEnabled != 0;
    });
    return enabled;
}

std::optional<Outcome> Main::checkForUpdate() {
    std::optional<Outcome> ended = Outcome::noConnection;
    plorin::trap("Main, checkForUpdate", [&] {
        plorin::PostLimits limits;
        if (!addInState().manualCheck) {
            limits.connectMs = kAutomaticWait.connectMs;
            limits.totalMs = kAutomaticWait.totalMs;
        }
        const plorin::HttpReply answer =
            plorin::HttpPostReply(plorin::webAddress() + "/autoupdate.php?action=check", "", limits);
        const std::string reply = plorin::ByteArrayToString(answer.body);
        // An error page is no answer of the update server, whatever it says.
        const int result = answer.answered && answer.status != 200 ? 5 : classifyReply(reply);
        ended = replyOutcome(result);
        if (!ended) versionReply = reply;
        if (ended == Outcome::noConnection && answer.certificateRefused) ended = Outcome::certificateRefused;
    });
    return ended;
}

bool Main::newVersionAvailable() {
    bool available = false;
    plorin::trap("Main, newVersionAvailable", [&] {
        std::string installed = plorin::getRegistry("autoUpdateProgramVersion", "", kMissing);
        if (installed == kMissing) {
            // Never installed by an update: this add-in is the version it was built as.
            installed = builtProgramVersion();
            plorin::setRegistry("autoUpdateProgramVersion", installed, "");
        }
        installedProgramVersion = parseProgramVersion(installed) ? installed : std::string();
        const auto customization = parseWholeNumber(plorin::getRegistry("autoUpdateCustomizationVersion", "", "0"));
        installedCustomizationVersion = customization ? *customization : 0;

        const auto reply = parseVersionReply(versionReply);
        if (!reply) return;
        newProgramVersion = reply->programVersion;
        programBytes = reply->programBytes;
        newCustomizationVersion = reply->customizationVersion;
        customizationBytes = reply->customizationBytes;

        programDue = programUpdateDue(installedProgramVersion, newProgramVersion);
        downloadSize = programDue ? programBytes : 0;
        if (customizationEnabled == 1 && installedCustomizationVersion < newCustomizationVersion) {
            customizationDue = true;
            downloadSize += customizationBytes;
        }
        available = programDue || customizationDue;
        // An offer this installation could not take is not made again until a newer one.
        if (available && !addInState().manualCheck &&
            plorin::getRegistry("autoUpdateRefusedVersion", "", "") == offerKey())
            available = false;
    });
    return available;
}

std::string Main::offerKey() const {
    return (programDue ? newProgramVersion : std::string()) + ";" +
           (customizationDue ? std::to_string(newCustomizationVersion) : std::string());
}

bool Main::askUser() {
    bool agreed = false;
    plorin::trap("Main, askUser", [&] {
        const std::string status = "Approximately " + megabytes(downloadSize) + " MB will be downloaded.";
        if (addInState().manualCheck) {
            auto dialog = std::make_unique<InstallManual>();
            dialog->Load();
            dialog->lStatus.Caption = status;
            dialog->Show(true);
            agreed = dialog->update;
            dialog->Unload();
        } else {
            auto dialog = std::make_unique<Install>();
            dialog->Load();
            dialog->lStatus.Caption = status;
            dialog->Show(true);
            agreed = dialog->answered() && dialog->selectedOption() == 0;
            dialog->Unload();
        }
    });
    return agreed;
}

void Main::showMessage(Outcome outcome) {
    plorin::trap("Main, showMessage",
                 [&] { platform::MsgBox(messageText(outcome, unwritableFolder), iconOf(outcome), kMessageTitle); });
}

}  // namespace plorinrenew
