#pragma once

#include "Core/PastDayApp.h"
#include "Core/Purpose.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace larkvale {

/// One stretch of the window attributed to one application, or to none.
struct PastDaySegment {
    /// Never empty.
    DateInterval interval;
    /// None when no application is known for the stretch.
    std::optional<PastDayApp> app{};
    /// "unknown" when none applies.
    Purpose purpose = Purpose::unknown;
    /// The application is known but its purpose cannot be told; false without an
    /// application.
    bool isUnclear = false;

    bool operator==(const PastDaySegment&) const = default;
};

/// The total time of one application over the window.
struct PastDayAppUsage {
    PastDayApp app;
    /// Greater than 0 in a summary.
    Seconds duration{};
    Purpose purpose = Purpose::unknown;
    bool isUnclear = false;

    bool operator==(const PastDayAppUsage&) const = default;
};

/// What the first-run preview shows of a reconstructed window.
struct PastDaySummary {
    DateInterval window;
    /// The history's application switches were read (even when there were none).
    bool hasAppHistory = false;
    /// Total length of the merged display-on intervals inside the window.
    Seconds screenTime{};
    /// When the user's day began; none when the display was on from the window's start
    /// without a long pause.
    std::optional<Date> dayStart{};
    /// The longest merged display-on interval.
    std::optional<DateInterval> longestStretch{};
    std::int64_t displayOnSessionCount = 0;
    /// Changes to a different application than the one before.
    std::int64_t appSwitchCount = 0;
    Seconds videoTime{};
    /// Display-on time cut by frontmost application, in time order.
    std::vector<PastDaySegment> segments{};
    std::vector<DateInterval> videoIntervals{};
    /// Longest first.
    std::vector<PastDayAppUsage> appUsages{};
    /// The applications' times split by their purpose weights; iterates in declared order.
    std::map<Purpose, Seconds> purposeDurations{};
    /// The "unknown" entry of purposeDurations, 0 without one.
    Seconds unclearTime{};
    /// Every application seen, one per bundle identifier, sorted by name.
    std::vector<PastDayApp> openedApps{};

    /// No screen time: nothing to show.
    bool isEmpty() const { return screenTime <= Seconds(0); }

    bool operator==(const PastDaySummary&) const = default;
};

} // namespace larkvale
