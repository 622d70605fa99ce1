#include "Pages/BestsAndStreaksTiles.h"

#include "PagesFixtures.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace pages_fixtures;

StatTileModel plain(StatTileModel tile) {
    tile.caption = plainSpaces(tile.caption);
    return tile;
}

TEST(BestsAndStreaksTiles, ActiveDayStreak) {
    const struct {
        std::optional<ActiveDayStreak> streak;
        const char* value;
        const char* caption;
    } cases[] = {
        {std::nullopt, "0 days", "Needs 60 active minutes a day"},
        {ActiveDayStreak{at(2025, 3, 12), at(2025, 3, 12), 1}, "1 day", "since Mar 12"},
        {ActiveDayStreak{at(2025, 2, 28), at(2025, 3, 1), 2}, "2 days", "since Feb 28"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BestsAndStreaksTiles::activeDayStreakTile(c.streak, newYork(), english),
                  (StatTileModel{"active-day-streak", "Active-day streak", c.value, c.caption,
                                 std::nullopt}));
    }
}

TEST(BestsAndStreaksTiles, LockedInStreaksInMinutesAndHoursOnTheCalendarsClock) {
    const Date start = at(2025, 3, 12, 14, 5);
    const struct {
        int minutes;
        const char* value;
        const char* span;
    } cases[] = {
        {59, "59m", "2:05 PM – 3:04 PM"},
        {60, "1h", "2:05 PM – 3:05 PM"},
        {125, "2h 5m", "2:05 PM – 4:10 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        const LockedInStreak streak{start, start + std::chrono::minutes(c.minutes), 0.8};
        EXPECT_EQ(
            plain(BestsAndStreaksTiles::currentLockedInStreakTile(streak, newYork(), english)),
            (StatTileModel{"current-locked-in-streak", "Locked in now", c.value, "since 2:05 PM",
                           std::nullopt}));
        EXPECT_EQ(
            plain(BestsAndStreaksTiles::longestLockedInStreakTodayTile(streak, newYork(), english)),
            (StatTileModel{"longest-locked-in-streak-today", "Longest locked-in streak today",
                           c.value, c.span, std::nullopt}));
    }
    EXPECT_EQ(BestsAndStreaksTiles::currentLockedInStreakTile(std::nullopt, newYork(), english),
              (StatTileModel{"current-locked-in-streak", "Locked in now", "0m",
                             "Not locked in right now", std::nullopt}));
    EXPECT_EQ(
        BestsAndStreaksTiles::longestLockedInStreakTodayTile(std::nullopt, newYork(), english),
        (StatTileModel{"longest-locked-in-streak-today", "Longest locked-in streak today", "0m",
                       "No locked-in streak yet", std::nullopt}));

    // The same instants on another calendar's clock.
    const LockedInStreak streak{start, start + std::chrono::minutes(60), 0.8};
    EXPECT_EQ(plain(BestsAndStreaksTiles::longestLockedInStreakTodayTile(
                        streak, Calendar("Europe/Berlin"), english))
                  .caption,
              "7:05 PM – 8:05 PM");
}

TEST(BestsAndStreaksTiles, PersonalBestsAreHighlightedWithinTheCurrentWeek) {
    // Wednesday; the week runs from Sunday 9 March to Sunday 16 March.
    const Date now = at(2025, 3, 12, 15);
    const std::vector<PersonalBest> bests = {
        {"none", "Nothing yet", "12h", std::nullopt},
        {"week-start", "Started the week", "3h 5m", at(2025, 3, 9)},
        {"next-week", "Next week", "2h", at(2025, 3, 16)},
        {"last-week", "Last week", "4h", at(2025, 3, 8, 23, 59)},
    };
    EXPECT_EQ(BestsAndStreaksTiles::personalBestTiles(bests, now, newYork(), english),
              (std::vector<StatTileModel>{
                  {"none", "Nothing yet", "—", "No data yet", std::nullopt},
                  {"week-start", "Started the week", "3h 5m", "Mar 9", "New this week"},
                  {"next-week", "Next week", "2h", "Mar 16", std::nullopt},
                  {"last-week", "Last week", "4h", "Mar 8", std::nullopt},
              }));
    EXPECT_TRUE(BestsAndStreaksTiles::personalBestTiles({}, now, newYork(), english).empty());
    EXPECT_EQ(BestsAndStreaksTiles::personalBestsCaption(), "Last 30 days");
}

} // namespace
} // namespace larkvale
