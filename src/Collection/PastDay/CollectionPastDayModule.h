#pragma once

#include <array>
#include <string_view>

namespace larkvale::CollectionPastDayModule {

inline constexpr std::string_view name = "CollectionPastDay";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "PowerLogParser: events(text) of the power-management log (display on/off, video",
    "    wake-lock assertions); displayOnIntervals(events, window) and",
    "    videoPlaybacks(events, window) clipped to the window",
    "FrontmostLogParser: rows(newlineDelimitedJSON) of applications coming to the front,",
    "    bundleIdentifier(eventMessage), collapsingRepeats(rows)",
    "CommandRunner: standardOutput(path, arguments, timeout) of one command in a process",
    "    group of its own; none unless it exits 0 before its time-out; the group is",
    "    terminated, then killed after a grace, so no call outlives time-out plus two graces",
    "PastDaySources: the ports of the system's records (power events, recently used",
    "    applications, application switches); PastDayCommandSources runs pmset, mdfind and",
    "    log through a CommandRunning",
    "ApplicationWorkspace: running applications, identifiers, locations and display names;",
    "    ApplicationNameResolver names each identifier once per read",
    "PastDayReader(sources, workspace, ownApplication): readSystemHistory(window),",
    "    readFrontmostChanges(window), openedApps(locations), chunks(window, count); blocking,",
    "    every source on a thread of its own",
    "OwnApplication: the release and running identifiers; isOwn(identifier) keeps the",
    "    system out of every past-day list",
});

} // namespace larkvale::CollectionPastDayModule
