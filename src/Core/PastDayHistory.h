#pragma once

#include "Core/PastDayApp.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// One moment at which an application came to the front.
struct FrontmostChange {
    Date date;
    PastDayApp app;

    bool operator==(const FrontmostChange&) const = default;
};

/// A span during which a process held the assertion that video playback takes.
struct VideoPlayback {
    /// Already clipped to the history's window.
    DateInterval interval;
    /// The assertion owner's name as the power-management log gives it.
    std::string processName;

    /// `processName` comes from a system log, so it is made valid UTF-8.
    VideoPlayback(DateInterval span, std::string process);

    bool operator==(const VideoPlayback&) const = default;
};

/// What the system's own logs tell of one window of time (the first-run preview reads the
/// 24 hours up to now). Filled in two steps: the application switches arrive later.
struct PastDayHistory {
    DateInterval window;
    /// Spans with the display on, inside the window.
    std::vector<DateInterval> displayOnIntervals{};
    std::vector<VideoPlayback> videoPlaybacks{};
    /// One per bundle identifier, never the system itself, sorted by name.
    std::vector<PastDayApp> openedApps{};
    /// In date order. None when the switch history was not read or was unreadable; an
    /// empty list when it was read and held no change.
    std::optional<std::vector<FrontmostChange>> frontmostChanges{};

    bool operator==(const PastDayHistory&) const = default;
};

} // namespace larkvale
