#pragma once

#include "Larkvale/InstallAlerts.h"
#include "Larkvale/InstallerVolumes.h"
#include "Platform/Clock.h"
#include "Platform/Date.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// Where the application is installed, and moving it there.
///
/// The application is installed into a prefix (by a package or `make install`) or is a
/// relocatable bundle: the directory of its program, with its Info.json. It counts as
/// installed below /usr or /opt (where packages and administrators install for everyone) or
/// below ~/.local (the same for one user), and it moves itself only into ~/.local/opt: that
/// needs no administrator, and it can keep itself up to date there. At launch it offers the
/// move, copies itself, starts the copy once this process has ended and quits; once
/// installed, it unmounts the read-only volume it was installed from.
///
/// Nothing is remembered between launches: a user who declines is asked again next time.
/// Main thread, during launch, before any service starts.
class InstallLocation {
public:
    static constexpr std::array<std::string_view, 2> systemPrefixes = {"/usr", "/opt"};
    /// Below the home folder: where a user installs for themselves, and where the move goes.
    static constexpr std::string_view userPrefix = ".local";
    static constexpr std::string_view userApplicationsFolder = ".local/opt";

    // The alerts name the folder itself: desktops have no one "Applications folder".
    static constexpr std::string_view moveQuestion = "Move Larkvale to ~/.local/opt?";
    static constexpr std::string_view moveExplanation =
        "Larkvale can only keep itself up to date when it runs from ~/.local/opt in your "
        "home folder.";
    static constexpr std::string_view moveButton = "Move to ~/.local/opt";
    static constexpr std::string_view notNowButton = "Not Now";
    static constexpr std::string_view moveFailedMessage = "Larkvale couldn't move itself";
    static constexpr std::string_view moveFailedAdvice =
        "Copy the Larkvale folder into ~/.local/opt, then open it from there.\n\n";

    /// Other copies get this long to quit before the move goes ahead regardless.
    static constexpr Seconds quitWait{5};
    static constexpr Seconds quitCheckInterval{0.1};

    /// What the operations work on; forRunningProgram() fills it for this process.
    struct Parts {
        /// The running bundle's directory, and its program's file name inside it.
        std::filesystem::path bundle;
        std::string programName;
        /// The bundle identifier of the running bundle, when it has one.
        std::optional<std::string> identifier;
        std::filesystem::path home;
        /// The user's data directory, which holds the trash.
        std::filesystem::path dataHome;
        std::int32_t processIdentifier = 0;
        InstallAlerts& alerts;
        const Clock& clock;
        /// Handles events for a while (the wait for other copies keeps the window alive).
        std::function<void(Seconds)> runEventsFor;
        /// Starts the program at this path once this process has ended.
        std::function<void(const std::filesystem::path& program)> relaunch;
        /// Asks the application to quit the normal way.
        std::function<void()> terminate;
        /// Where the desktop mounts volumes for the user.
        std::vector<std::filesystem::path> mediaRoots;
        std::filesystem::path mountInfo = "/proc/self/mountinfo";
        std::function<void(const InstallerVolume&)> eject = InstallerVolumes::eject;
        std::filesystem::path processes = "/proc";
    };

    explicit InstallLocation(Parts parts);

    /// This process's bundle, the user's home and desktop, asking with `alerts`; quits with
    /// `terminate` (by default the application's event loop, once it runs).
    static InstallLocation forRunningProgram(InstallAlerts& alerts,
                                             std::function<void()> terminate = {});

    /// Where the move puts the bundle: ~/.local/opt/<bundle folder name>.
    std::filesystem::path destination() const;

    /// Whether the bundle lies below /usr, /opt or ~/.local (by where its links lead).
    bool isInApplicationsFolder() const;

    /// The launch's first step. True: the copy is made and will start once this process
    /// has ended, and the application is quitting (start nothing). False: nothing moved
    /// (already installed, declined, or the move failed and the user was told).
    bool moveToApplicationsIfNeeded();

    /// The launch's next step: unmounts, in the background, every read-only volume mounted
    /// for the user that holds this bundle; only once the bundle is installed.
    void ejectInstallerDisk();

private:
    void quitOtherInstances();
    void relaunch(const std::filesystem::path& bundle);
    std::filesystem::path resolvedBundle() const;

    Parts parts_;
};

} // namespace larkvale
