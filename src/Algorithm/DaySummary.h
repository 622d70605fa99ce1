#pragma once

#include "Algorithm/DayMinutes.h"
#include "Core/AppName.h"
#include "Core/DerivedMinute.h"
#include "Core/LockedInStreak.h"

#include <cstdint>
#include <span>
#include <vector>

namespace larkvale {

/// The figures of one day that the stats, the daily rhythm, the personal bests and the
/// recommendations each read, worked out once from the day's minutes. None depends on a
/// calendar, so a summary kept with a day holds whichever calendar the analytics are given.
struct DaySummary {
    /// Switches between two work applications in neighbouring minutes.
    struct AppSwitch {
        /// The name that sorts first.
        AppName first;
        AppName second;
        std::int64_t count = 0;
    };

    std::vector<LockedInStreak> lockedInStreaks;
    /// The whole minutes of all streaks, and of the longest one.
    std::int64_t lockedInMinutes = 0;
    std::int64_t longestLockedInStreakMinutes = 0;
    std::int64_t activeMinutes = 0;
    /// Summed in minute order from 0.
    double productivitySum = 0;
    double deepInThoughtSum = 0;
    std::int64_t longestStretchWithoutBreak = 0;
    std::int64_t appSwitches = 0;
    /// Runs of consecutive "admin" minutes.
    std::int64_t adminRuns = 0;
    /// Whether the minutes' chaos values average above the recommendations' threshold.
    bool isChaotic = false;
    /// Only for a chaotic day, one entry per pair, in no particular order.
    std::vector<AppSwitch> workAppSwitches;

    static DaySummary of(std::span<const DerivedMinute> minutes);

    /// Adds `count` switches between the pair to the entry of the same pair in `switches`.
    static void addAppSwitches(std::vector<AppSwitch>& switches, AppName first, AppName second,
                               std::int64_t count);
};

/// The day with its summary: the one it holds, else worked out now.
DayMinutes summarized(const DayMinutes& day);
std::vector<DayMinutes> summarized(std::span<const DayMinutes> days);

/// The day's summary: the one it holds, else one worked out into `scratch`.
const DaySummary& summaryOf(const DayMinutes& day, DaySummary& scratch);

} // namespace larkvale
