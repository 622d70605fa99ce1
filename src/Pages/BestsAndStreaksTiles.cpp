#include "Pages/BestsAndStreaksTiles.h"

#include "Algorithm/TrendsCalculator.h"
#include "Pages/DateFormatter.h"
#include "Pages/DurationText.h"
#include "Pages/PageText.h"

namespace larkvale::BestsAndStreaksTiles {

std::string monthDayText(Date date, const Calendar& calendar, const Locale& locale) {
    return DateFormatter("MMMd", locale).string(date, calendar);
}

std::string timeText(Date date, const Calendar& calendar, const Locale& locale) {
    return DateFormatter("jmm", locale).string(date, calendar);
}

StatTileModel activeDayStreakTile(const std::optional<ActiveDayStreak>& streak,
                                  const Calendar& calendar, const Locale& locale) {
    StatTileModel tile{"active-day-streak", "Active-day streak", "", "", std::nullopt};
    if (!streak) {
        tile.value = "0 days";
        tile.caption =
            "Needs " + std::to_string(activeMinutesPerStreakDay) + " active minutes a day";
        return tile;
    }
    tile.value = streak->days == 1 ? "1 day" : std::to_string(streak->days) + " days";
    tile.caption = "since " + monthDayText(streak->firstDay, calendar, locale);
    return tile;
}

namespace {

// A locked-in streak's tile: its length and `caption`, or 0m and `absent` without one.
template <class Caption>
StatTileModel lockedInTile(std::string id, std::string title, const std::string& absent,
                           const std::optional<LockedInStreak>& streak, Caption caption) {
    if (!streak) {
        return {std::move(id), std::move(title), "0m", absent, std::nullopt};
    }
    return {std::move(id), std::move(title), DurationText::streakMinutes(streak->minutes()),
            caption(*streak), std::nullopt};
}

} // namespace

StatTileModel currentLockedInStreakTile(const std::optional<LockedInStreak>& streak,
                                        const Calendar& calendar, const Locale& locale) {
    return lockedInTile("current-locked-in-streak", "Locked in now", "Not locked in right now",
                        streak, [&](const LockedInStreak& running) {
                            return "since " + timeText(running.start, calendar, locale);
                        });
}

StatTileModel longestLockedInStreakTodayTile(const std::optional<LockedInStreak>& streak,
                                             const Calendar& calendar, const Locale& locale) {
    return lockedInTile("longest-locked-in-streak-today", "Longest locked-in streak today",
                        "No locked-in streak yet", streak, [&](const LockedInStreak& longest) {
                            return timeText(longest.start, calendar, locale) +
                                   std::string(PageText::rangeJoiner) +
                                   timeText(longest.end, calendar, locale);
                        });
}

std::vector<StatTileModel> personalBestTiles(std::span<const PersonalBest> bests, Date now,
                                             const Calendar& calendar, const Locale& locale) {
    const DateInterval week = TrendsCalculator::period(TrendRange::week, now, calendar);
    std::vector<StatTileModel> tiles;
    tiles.reserve(bests.size());
    for (const PersonalBest& best : bests) {
        if (!best.date) {
            tiles.push_back({best.id, best.title, std::string(PageText::missingMark), "No data yet",
                             std::nullopt});
            continue;
        }
        const bool isThisWeek = *best.date >= week.start && *best.date < week.end;
        tiles.push_back({best.id, best.title, best.value,
                         monthDayText(*best.date, calendar, locale),
                         isThisWeek ? std::optional<std::string>("New this week") : std::nullopt});
    }
    return tiles;
}

const std::string& personalBestsCaption() {
    static const std::string caption = "Last " + std::to_string(historyDayCount) + " days";
    return caption;
}

} // namespace larkvale::BestsAndStreaksTiles
