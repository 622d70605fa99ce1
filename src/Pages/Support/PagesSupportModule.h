#pragma once

#include <array>
#include <string_view>

namespace larkvale::PagesSupportModule {

inline constexpr std::string_view name = "PagesSupport";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr std::array<std::string_view, 18> publicSurface = {
    "DayRows{events, minutes}: one day's raw rows",
    "DayDerivation(eventStore, minuteStore, derivedStore, purposeOverrides,",
    "    settingsProvider, calendar): derive(day, rows, now) with the user's idle threshold",
    "    and purpose overrides; minutes(day, now) and minutesForDays(days, now): current day",
    "    files as stored, missing days derived from one read of each log and stored;",
    "    minutesForDays gives each day with its summary, many days sharing blocks of memory;",
    "    eventWindow(interval) reaches back one calendar day",
    "DerivationCoordinator(stores, settings, purposeOverrides, eventPublisher, calendar,",
    "    {mainQueue, backgroundTasks, clock}): the SessionMinuteSink; record(minute) stores",
    "    the minute first, then derives, writes and publishes today (from any thread: carried",
    "    to the main thread)",
    "DerivationCoordinator published: todayMinutes, todaySessions, todayMediaSessions,",
    "    todayBuckets (+Changed), meters; today(), history(), minutes(date)",
    "DerivationCoordinator::loadToday(): today's rows read in the background; rows arriving",
    "    meanwhile are parked and merged without duplicates",
    "DerivationCoordinator rolls over at midnight (a timer at the next local midnight, a 60 s",
    "    check, dayMayHaveChanged() on resume), derives and stores the ended day once and",
    "    again only for its rows that arrive after midnight",
};

} // namespace larkvale::PagesSupportModule
