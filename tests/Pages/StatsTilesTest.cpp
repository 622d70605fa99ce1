#include "Pages/StatsTiles.h"

#include "Components/Palette.h"
#include "PagesFixtures.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace pages_fixtures;

std::vector<std::string> ids(const std::vector<StatTileModel>& tiles) {
    std::vector<std::string> made;
    for (const auto& tile : tiles) {
        made.push_back(tile.id);
    }
    return made;
}

const StatTileModel& tile(const std::vector<StatTileModel>& tiles, const std::string& id) {
    for (const auto& each : tiles) {
        if (each.id == id) {
            return each;
        }
    }
    throw std::out_of_range(id);
}

TEST(StatsTiles, APeriodWithoutMinutes) {
    const PeriodStats none;
    const auto time = StatsTiles::timeTiles(none, TrendRange::week, newYork(), english);
    const auto focus = StatsTiles::focusTiles(none);
    const auto habits = StatsTiles::habitTiles(none, TrendRange::week, newYork(), english, english);
    EXPECT_EQ(time,
              (std::vector<StatTileModel>{
                  {"present", "At the computer", "0m", "0m active", std::nullopt},
                  {"work", "Work", "0m", "Work purposes", std::nullopt},
                  {"breaks", "Breaks", "0m", "Entertainment, browsing, utilities", std::nullopt},
                  {"calls", "Calls", "0m", "0m watching", std::nullopt},
                  {"workday", "Typical workday", "—", "No active day yet", std::nullopt},
                  {"active-days", "Active days", "0", "0 tracked", std::nullopt},
                  {"average-active-day", "Average active day", "—", "Active time on active days",
                   std::nullopt},
              }));
    EXPECT_EQ(
        focus,
        (std::vector<StatTileModel>{
            {"locked-in", "Locked in", "0m", "0 streaks", std::nullopt},
            {"longest-streak", "Longest streak", "0m", "Locked in without a gap", std::nullopt},
            {"productive-hours", "Productive hours", "0.0 h", "Productivity meter, summed",
             std::nullopt},
            {"deep-in-thought", "Deep in thought", "0.0 h", "Deep-thought meter, summed",
             std::nullopt},
            {"longest-without-break", "Longest without a break", "0m", "Within one day",
             std::nullopt},
            {"chaos", "Average chaos", "—", "Out of 10, lower is calmer", std::nullopt},
            {"app-switches", "App switches", "—", "Per hour at the computer", std::nullopt},
        }));
    EXPECT_EQ(
        habits,
        (std::vector<StatTileModel>{
            {"peak-productivity-hour", "Highest productivity at", "—", "Most intense work hour",
             std::nullopt},
            {"lock-in-hour", "Most likely to lock in at", "—", "Where streaks start", std::nullopt},
            {"busiest-weekday", "Busiest weekday", "—", "Most active time on average",
             std::nullopt},
            {"producing-share", "Producing", "—", "Typing and clicking vs. reading", std::nullopt},
            {"intensity", "Average intensity", "—", "Across active minutes", std::nullopt},
            {"characters", "Characters typed", "0", "Text added while typing", std::nullopt},
        }));
    const auto sections = StatsTiles::sections(none, TrendRange::day, newYork());
    EXPECT_TRUE(sections.modes.empty() && sections.purposes.empty() && sections.apps.empty());
    EXPECT_EQ(StatsSections::empty(), StatsSections{});
}

TEST(StatsTiles, TheDayLeavesOutThePeriodTiles) {
    const PeriodStats none;
    const struct {
        TrendRange range;
        std::vector<std::string> time;
        const char* workday;
        bool weekday;
    } cases[] = {
        {TrendRange::day, {"present", "work", "breaks", "calls", "workday"}, "Workday", false},
        {TrendRange::hour,
         {"present", "work", "breaks", "calls", "workday", "active-days", "average-active-day"},
         "Typical workday",
         true},
        {TrendRange::month,
         {"present", "work", "breaks", "calls", "workday", "active-days", "average-active-day"},
         "Typical workday",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.range));
        const auto time = StatsTiles::timeTiles(none, c.range, newYork(), english);
        EXPECT_EQ(ids(time), c.time);
        EXPECT_EQ(tile(time, "workday").title, c.workday);
        const auto habits = StatsTiles::habitTiles(none, c.range, newYork(), english, english);
        EXPECT_EQ(habits.size(), c.weekday ? 6U : 5U);
        EXPECT_EQ(ids(habits)[2], c.weekday ? "busiest-weekday" : "producing-share");
    }
}

TEST(StatsTiles, FiguresOfABusyWeek) {
    PeriodStats stats;
    stats.presentMinutes = 200;
    stats.activeMinutes = 150;
    stats.workMinutes = 25;
    stats.watchingMinutes = 61;
    stats.activeDays = 2;
    stats.trackedDays = 3;
    stats.averageActiveMinutesPerActiveDay = 89.5;
    stats.averageFirstActiveMinuteOfDay = 545;
    stats.averageLastActiveMinuteOfDay = 1440;
    stats.lockedInStreakCount = 1;
    stats.productiveHours = 2.25;
    stats.averageChaosScore = 3.14159;
    stats.appSwitchesPerPresentHour = 12.5;
    stats.producingShareOfActive = 0.125;
    stats.averageActiveIntensity = 0.5;
    stats.charactersAdded = 12345;
    stats.peakProductivityHour = 14;
    stats.busiestWeekday = 2;

    const auto time = StatsTiles::timeTiles(stats, TrendRange::week, newYork(), english);
    EXPECT_EQ(tile(time, "present").caption, "2h 30m active");
    EXPECT_EQ(tile(time, "work").caption, "13% of your time"); // 12.5 rounds away from zero
    EXPECT_EQ(tile(time, "calls").caption, "1h 1m watching");
    EXPECT_EQ(plainSpaces(tile(time, "workday").value), "9:05 AM");
    EXPECT_EQ(plainSpaces(tile(time, "workday").caption), "to 12:00 AM");
    EXPECT_EQ(tile(time, "active-days").value, "2");
    EXPECT_EQ(tile(time, "active-days").caption, "3 tracked");
    EXPECT_EQ(tile(time, "average-active-day").value, "1h 30m");

    const auto focus = StatsTiles::focusTiles(stats);
    EXPECT_EQ(tile(focus, "locked-in").caption, "1 streak");
    EXPECT_EQ(tile(focus, "productive-hours").value, "2.2 h"); // printf's rounding of 2.25
    EXPECT_EQ(tile(focus, "chaos").value, "3.1");
    EXPECT_EQ(tile(focus, "app-switches").value, "12");

    const auto habits =
        StatsTiles::habitTiles(stats, TrendRange::week, newYork(), english, Locale("de_DE"));
    EXPECT_EQ(plainSpaces(tile(habits, "peak-productivity-hour").value), "2:00 PM");
    EXPECT_EQ(tile(habits, "lock-in-hour").value, "—");
    EXPECT_EQ(tile(habits, "busiest-weekday").value, "Monday");
    EXPECT_EQ(tile(habits, "producing-share").value, "13%");
    EXPECT_EQ(tile(habits, "intensity").value, "50%");
    EXPECT_EQ(tile(habits, "characters").value, "12.345");

    for (const auto& [count, caption] : std::vector<std::pair<int, const char*>>{
             {0, "0 streaks"}, {1, "1 streak"}, {2, "2 streaks"}}) {
        stats.lockedInStreakCount = count;
        EXPECT_EQ(tile(StatsTiles::focusTiles(stats), "locked-in").caption, caption);
    }
    stats.averageActiveMinutesPerActiveDay = 0.4;
    EXPECT_EQ(tile(StatsTiles::timeTiles(stats, TrendRange::week, newYork(), english),
                   "average-active-day")
                  .value,
              "0m");
}

TEST(StatsTiles, ClockTextsAndWeekdays) {
    const struct {
        std::int64_t minuteOfDay;
        const char* text;
    } clocks[] = {
        {0, "12:00 AM"},    {545, "9:05 AM"},  {1439, "11:59 PM"},
        {1440, "12:00 AM"}, {1500, "1:00 AM"},
    };
    for (const auto& c : clocks) {
        EXPECT_EQ(plainSpaces(StatsTiles::clockText(c.minuteOfDay, newYork(), english)), c.text)
            << c.minuteOfDay;
    }
    EXPECT_EQ(StatsTiles::clockText(545, newYork(), Locale("de_DE")), "09:05");

    const struct {
        std::int64_t weekday;
        const char* text;
    } weekdays[] = {{0, "—"}, {1, "Sunday"}, {7, "Saturday"}, {8, "—"}};
    for (const auto& c : weekdays) {
        EXPECT_EQ(StatsTiles::weekdayText(c.weekday, newYork(), english), c.text) << c.weekday;
    }

    const struct {
        double share;
        const char* text;
    } percents[] = {{0, "0%"}, {0.125, "13%"}, {0.5, "50%"}, {0.994, "99%"}, {1.5, "150%"}};
    for (const auto& c : percents) {
        EXPECT_EQ(StatsTiles::percentText(c.share), c.text) << c.share;
    }
}

TEST(StatsTiles, ShareBarsShowTheirShareButHoldTheBarToItsTrack) {
    PeriodStats stats;
    stats.presentMinutes = 200;
    stats.minutesByMode = {{Mode::typing, 90}, {Mode::idle, 30}};
    stats.minutesByPurpose = {{Purpose::build, 1}, {Purpose::communicate, 2}};
    stats.topApps = {{"Editor", 50}, {"Browser", 10}};

    const auto modes = StatsTiles::modeBars(stats);
    ASSERT_EQ(modes.size(), 2U);
    EXPECT_EQ(modes[0], ShareBar("typing", Palette::label(Mode::typing), "1h 30m · 75%", 0.75,
                                 Palette::color(Mode::typing)));
    EXPECT_EQ(modes[1].value, "30m · 25%");

    const auto purposes = StatsTiles::purposeBars(stats);
    EXPECT_EQ(purposes[0],
              ShareBar("build", "Build", "1m · 33%", 1.0 / 3, Palette::color(Purpose::build)));
    EXPECT_EQ(purposes[1].value, "2m · 67%");

    // Apps take their share of the present minutes, not of the listed apps.
    const auto apps = StatsTiles::appBars(stats);
    EXPECT_EQ(apps[0], ShareBar("Editor", "Editor", "50m · 25%", 0.25, Palette::activity));

    // More app minutes than present ones (the logs disagree): shown, but the bar stays whole.
    stats.presentMinutes = 40;
    const auto over = StatsTiles::appBars(stats);
    EXPECT_EQ(over[0].value, "50m · 125%");
    EXPECT_EQ(over[0].share, 1.0);
    stats.presentMinutes = 0;
    EXPECT_EQ(StatsTiles::appBars(stats)[0].value, "50m · 0%");
}

} // namespace
} // namespace larkvale
