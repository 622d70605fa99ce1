#pragma once

#include "Algorithm/RankedMinutes.h"
#include "Core/Mode.h"
#include "Core/Purpose.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// The figures of a period of days. "Present" minutes are not away, "active" ones are in an
/// input mode, an active day has at least an hour of active minutes. Default-constructed:
/// every count and sum 0, every optional none, every list empty.
struct PeriodStats {
    std::int64_t presentMinutes = 0;
    std::int64_t activeMinutes = 0;
    /// Present minutes with a work purpose.
    std::int64_t workMinutes = 0;
    /// Present minutes with a break purpose.
    std::int64_t breakMinutes = 0;
    /// "talking" minutes, whatever their purpose.
    std::int64_t callMinutes = 0;
    /// "watching" minutes, whatever their purpose.
    std::int64_t watchingMinutes = 0;
    /// Days with at least one present minute.
    std::int64_t trackedDays = 0;
    std::int64_t activeDays = 0;
    std::optional<double> averageActiveMinutesPerActiveDay{};
    /// Minute of day (0 to 1439) of the first active minute, averaged over the active days.
    std::optional<std::int64_t> averageFirstActiveMinuteOfDay{};
    /// Minute of day at the end of the last active minute (1 to 1440), averaged likewise.
    std::optional<std::int64_t> averageLastActiveMinuteOfDay{};
    /// Whole minutes of all locked-in streaks.
    std::int64_t lockedInMinutes = 0;
    std::int64_t lockedInStreakCount = 0;
    std::int64_t longestLockedInStreakMinutes = 0;
    /// Productivity meter summed over all minutes, in hours.
    double productiveHours = 0;
    /// Deep-in-thought meter summed over all minutes, in hours.
    double deepInThoughtHours = 0;
    /// Longest run within one day of present minutes without a break purpose.
    std::int64_t longestStretchWithoutBreakMinutes = 0;
    /// Mean chaos of the minutes that have one, on the 0 to 10 scale.
    std::optional<double> averageChaosScore{};
    std::optional<double> appSwitchesPerPresentHour{};
    /// Producing ("typing", "clicking") minutes per active minute, 0 to 1.
    std::optional<double> producingShareOfActive{};
    std::optional<double> averageActiveIntensity{};
    std::int64_t charactersAdded = 0;
    /// Hour of the day (0 to 23) with the most intense active work.
    std::optional<std::int64_t> peakProductivityHour{};
    /// The hour in which locked-in streaks start most often.
    std::optional<std::int64_t> mostLikelyLockInHour{};
    /// 1 = Sunday ... 7 = Saturday: the weekday with the most active minutes per day.
    std::optional<std::int64_t> busiestWeekday{};
    /// Every mode but "absent", ties in declared order.
    std::vector<RankedMinutes<Mode>> minutesByMode{};
    /// Present minutes per purpose but "unknown", ties in declared order.
    std::vector<RankedMinutes<Purpose>> minutesByPurpose{};
    /// Present minutes per application name, ties by name; the first five only.
    std::vector<RankedMinutes<std::string>> topApps{};

    bool operator==(const PeriodStats&) const = default;
};

} // namespace larkvale
