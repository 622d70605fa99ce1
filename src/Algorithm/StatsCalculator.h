#pragma once

#include "Algorithm/DayMinutes.h"
#include "Algorithm/PeriodStats.h"
#include "Algorithm/RankedMinutes.h"
#include "Core/DailyRhythmPoint.h"
#include "Core/DerivedMinute.h"
#include "Platform/Calendar.h"

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

/// The figures of a period of days for the stats page.
namespace larkvale::StatsCalculator {

/// The days may come in any order; streaks, stretches and switches never cross days.
PeriodStats stats(std::span<const DayMinutes> days, const Calendar& calendar);

/// The stats and the daily rhythm (TrendsCalculator::dailyRhythm) of the same days, as the
/// stats page shows them, from one walk over the minutes.
struct StatsAndRhythm {
    PeriodStats stats;
    std::vector<DailyRhythmPoint> rhythm;
};
StatsAndRhythm statsAndRhythm(std::span<const DayMinutes> days, const Calendar& calendar);

/// Minute of day of the first active minute; none without one.
std::optional<std::int64_t> firstActiveMinuteOfDay(std::span<const DerivedMinute> minutes,
                                                   const Calendar& calendar);
/// Minute of day of the last active minute, plus one for the end of that minute.
std::optional<std::int64_t> lastActiveMinuteOfDay(std::span<const DerivedMinute> minutes,
                                                  const Calendar& calendar);
/// Hour × 60 + minute in the calendar.
std::int64_t minuteOfDay(Date date, const Calendar& calendar);

/// The mean rounded half away from zero; none for no values.
std::optional<std::int64_t> roundedMean(std::span<const std::int64_t> values);
/// The most frequent value, the smallest among equally frequent ones; none for no values.
std::optional<std::int64_t> mostFrequent(std::span<const std::int64_t> values);
/// The weekday (1 = Sunday) with the most active minutes per listed day of it; equal means
/// go to the lower number; none when no day has an active minute.
std::optional<std::int64_t> busiestWeekday(std::span<const DayMinutes> days,
                                           const Calendar& calendar);

/// Occurrences per distinct key, most first; equal counts in `isBefore` order.
template <class Key, class TieBreak>
std::vector<RankedMinutes<Key>> ranked(std::span<const Key> keys, TieBreak isBefore) {
    std::unordered_map<Key, std::int64_t> counts;
    for (const Key& key : keys) {
        ++counts[key];
    }
    std::vector<RankedMinutes<Key>> entries;
    entries.reserve(counts.size());
    for (const auto& [key, minutes] : counts) {
        entries.push_back({key, minutes});
    }
    sortRanked(entries, isBefore);
    return entries;
}

/// The day's longest run of present minutes whose purpose is not a break purpose.
std::int64_t longestStretchWithoutBreak(std::span<const DerivedMinute> minutes);

/// Neighbouring present minutes of the day whose focused applications differ.
std::int64_t appSwitches(std::span<const DerivedMinute> minutes);

} // namespace larkvale::StatsCalculator
