#pragma once

#include "Components/StatTileModel.h"
#include "Core/ActiveDayStreak.h"
#include "Core/LockedInStreak.h"
#include "Core/PersonalBest.h"
#include "Pages/Locale.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

/// The tiles of the trends page's "Bests and streaks": three streaks and one per personal
/// best. Dates are written on the calendar's clock in `locale` (the user's by default).
namespace larkvale::BestsAndStreaksTiles {

/// Days of history behind the personal bests, as their caption names them.
inline constexpr int historyDayCount = 30;
/// Active minutes that make a day count for the active-day streak.
inline constexpr int activeMinutesPerStreakDay = 60;

StatTileModel activeDayStreakTile(const std::optional<ActiveDayStreak>& streak,
                                  const Calendar& calendar,
                                  const Locale& locale = Locale::current());
StatTileModel currentLockedInStreakTile(const std::optional<LockedInStreak>& streak,
                                        const Calendar& calendar,
                                        const Locale& locale = Locale::current());
StatTileModel longestLockedInStreakTodayTile(const std::optional<LockedInStreak>& streak,
                                             const Calendar& calendar,
                                             const Locale& locale = Locale::current());

/// One tile per best, in order; a best dated in the current week is marked "New this week".
std::vector<StatTileModel> personalBestTiles(std::span<const PersonalBest> bests, Date now,
                                             const Calendar& calendar,
                                             const Locale& locale = Locale::current());

/// "Last 30 days".
const std::string& personalBestsCaption();

/// "Mar 4".
std::string monthDayText(Date date, const Calendar& calendar, const Locale& locale);
/// "3:05 PM".
std::string timeText(Date date, const Calendar& calendar, const Locale& locale);

} // namespace larkvale::BestsAndStreaksTiles
