#pragma once

#include "Algorithm/DayMinutes.h"
#include "Core/ActiveDayStreak.h"
#include "Core/DerivedMinute.h"
#include "Core/LockedInStreak.h"
#include "Platform/Calendar.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// Locked-in streaks within one day and active-day streaks across days. The functions work
/// on list positions; gaps between minute starts are not looked at.
namespace larkvale::StreakCalculator {

/// Every locked-in streak of one day's minutes, in order of start; streaks never overlap.
/// A streak starts when ten consecutive minutes average above 0.5 and ends at the first
/// away minute or when the trailing ten minutes average below 0.3.
std::vector<LockedInStreak> lockedInStreaks(std::span<const DerivedMinute> minutes);

/// The streak still running at the last minute, if any.
std::optional<LockedInStreak> currentStreak(std::span<const DerivedMinute> minutes);
/// The same from the minutes' streaks found already.
std::optional<LockedInStreak> currentStreak(std::span<const DerivedMinute> minutes,
                                            std::span<const LockedInStreak> streaks);

/// Runs of days with at least an hour of active input, in date order. Gaps made only of
/// weekend days (in the calendar's weekend) do not break a run.
std::vector<ActiveDayStreak> activeDayStreaks(std::span<const DayMinutes> days,
                                              const Calendar& calendar);
/// The same from the start of each active day, in any order, for a caller that has counted
/// the active minutes already.
std::vector<ActiveDayStreak> activeDayStreaks(std::vector<Date> activeDays,
                                              const Calendar& calendar);

/// The last active-day streak when only weekend days lie between its last day and today.
std::optional<ActiveDayStreak> currentActiveDayStreak(std::span<const DayMinutes> days, Date today,
                                                      const Calendar& calendar);

/// The whole minutes of all of the day's locked-in streaks.
std::int64_t lockedInMinutes(std::span<const DerivedMinute> minutes);

/// The streak from position `from` to position `to`; a `to` past the last minute ends the
/// streak a minute after the last minute's start.
LockedInStreak streak(std::span<const DerivedMinute> minutes, std::size_t from, std::size_t to,
                      double peak);

} // namespace larkvale::StreakCalculator
