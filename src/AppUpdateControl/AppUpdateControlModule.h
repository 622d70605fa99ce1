#pragma once

#include <array>
#include <string_view>

namespace larkvale::AppUpdateControlModule {

inline constexpr std::string_view name = "AppUpdateControl";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "UpdateControl(currentVersion) is made with the running version, the application's "
    "version when none is given.",
    "UpdateControl publishes updateRequired, minimumAppVersion and message, each assignment "
    "also when the value stays the same.",
    "UpdateControl.noteMinimumAppVersion(version) records an announced minimum and closes "
    "the gate when the running version is older, noteUpdateRequired(message) closes it with "
    "that message, and clear() reopens it and forgets both.",
    "UpdateControl::isOlder(version, minimum) compares dot-separated signed 64-bit integers "
    "position by position, a prefix before the longer list, an unreadable text as 0.",
    "UpdateControl::defaultMessage is the text shown while an outdated application is kept "
    "from syncing.",
    "AppUpdater::make(info, services, currentVersion) holds an UpdateChecker only when the "
    "information dictionary's \"LarkvaleUpdateFeedURL\" is an https address (or http to "
    "this machine).",
    "UpdateChecker.checkForUpdates() fetches the feed in the background and reports a newer "
    "version, the program being up to date or the failure; checkInBackground() reports only "
    "a newer version. A newer version's https download page opens in the browser when the "
    "user accepts; nothing is downloaded or run.",
});

} // namespace larkvale::AppUpdateControlModule
