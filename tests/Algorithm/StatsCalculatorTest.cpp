#include "Algorithm/StatsCalculator.h"

#include "Algorithm/TrendsCalculator.h"
#include "AnalyticsFixtures.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace fixtures;

// Dates are in `berlin`: 2024-03-03 is a Sunday.

TEST(StatsCalculator, AnEmptyPeriodGivesEmptyStats) {
    EXPECT_EQ(StatsCalculator::stats({}, berlin), PeriodStats());
}

TEST(StatsCalculator, StatsOfTwoDays) {
    // Monday: an hour locked in at the editor, a pause, browsing, a call, then away.
    const Date monday = at(berlin, 2024, 3, 4, 9);
    auto mondayMinutes = repeatedMinutes(monday, 60,
                                         {.app = "Editor",
                                          .lockedIn = 0.9,
                                          .productivity = 0.5,
                                          .chaos = 0.25,
                                          .charactersAdded = 10});
    const auto append = [&](std::vector<DerivedMinute>& minutes, std::size_t count,
                            const MinutePlan& plan) {
        fixtures::append(
            minutes,
            repeatedMinutes(minutes.back().minuteStart + std::chrono::minutes(1), count, plan));
    };
    append(mondayMinutes, 2, {.mode = Mode::idle, .purpose = Purpose::unknown, .intensity = 0});
    append(mondayMinutes, 10,
           {.mode = Mode::scrolling,
            .purpose = Purpose::browse,
            .intensity = 0.25,
            .app = "Browser",
            .chaos = 0.5});
    append(mondayMinutes, 3, {.mode = Mode::talking, .purpose = Purpose::meet, .app = "Call"});
    append(mondayMinutes, 2, {.mode = Mode::talking, .purpose = Purpose::meet, .app = "Chat"});
    append(mondayMinutes, 3, {.mode = Mode::absent, .purpose = Purpose::unknown});
    // Tuesday: half an hour of video, then half an hour of drawing up to midnight; not an
    // active day.
    const Date tuesday = at(berlin, 2024, 3, 5, 23);
    auto tuesdayMinutes = repeatedMinutes(
        tuesday, 30, {.mode = Mode::watching, .purpose = Purpose::entertainment, .app = "Player"});
    append(
        tuesdayMinutes, 30,
        {.mode = Mode::clicking, .purpose = Purpose::design, .intensity = 0.75, .app = "Canvas"});
    const std::vector<DayMinutes> days = {{tuesday, tuesdayMinutes}, {monday, mondayMinutes}};

    const PeriodStats expected{
        .presentMinutes = 135,
        .activeMinutes = 100,
        .workMinutes = 95,
        .breakMinutes = 40,
        .callMinutes = 5,
        .watchingMinutes = 30,
        .trackedDays = 2,
        .activeDays = 1,
        .averageActiveMinutesPerActiveDay = 70,
        .averageFirstActiveMinuteOfDay = 9 * 60,
        .averageLastActiveMinuteOfDay = 10 * 60 + 12,
        .lockedInMinutes = 60,
        .lockedInStreakCount = 1,
        .longestLockedInStreakMinutes = 60,
        .productiveHours = 0.5,
        .deepInThoughtHours = 0,
        .longestStretchWithoutBreakMinutes = 60,
        .averageChaosScore = 20.0 / 70 * 10,
        .appSwitchesPerPresentHour = 3.0 * 60 / 135,
        .producingShareOfActive = 0.9,
        .averageActiveIntensity = 0.55,
        .charactersAdded = 600,
        .peakProductivityHour = 23,
        .mostLikelyLockInHour = 9,
        .busiestWeekday = 2,
        // Equal counts in declared order, whatever came first in the day.
        .minutesByMode = {{Mode::typing, 60},
                          {Mode::clicking, 30},
                          {Mode::watching, 30},
                          {Mode::scrolling, 10},
                          {Mode::talking, 5},
                          {Mode::idle, 2}},
        .minutesByPurpose = {{Purpose::build, 60},
                             {Purpose::design, 30},
                             {Purpose::entertainment, 30},
                             {Purpose::browse, 10},
                             {Purpose::meet, 5}},
        .topApps = {{"Editor", 60}, {"Canvas", 30}, {"Player", 30}, {"Browser", 10}, {"Call", 3}},
    };
    EXPECT_EQ(StatsCalculator::stats(days, berlin), expected);
}

TEST(StatsCalculator, ActiveDayStartsAndEndsAreRoundedMeansHalfAwayFromZero) {
    // First active minutes 09:00 and 09:01 average 540.5; the last ones end at 24:00 and
    // at 17:01, averaging 1230.5.
    auto first = repeatedMinutes(at(berlin, 2024, 3, 4, 9), 60);
    append(first, repeatedMinutes(at(berlin, 2024, 3, 4, 23, 59), 1));
    const auto second = repeatedMinutes(at(berlin, 2024, 3, 5, 9, 1), 480);
    const std::vector<DayMinutes> days = {{first.front().minuteStart, first},
                                          {second.front().minuteStart, second}};
    const PeriodStats stats = StatsCalculator::stats(days, berlin);
    EXPECT_EQ(stats.averageFirstActiveMinuteOfDay, 541);
    EXPECT_EQ(stats.averageLastActiveMinuteOfDay, 1231);
    EXPECT_EQ(StatsCalculator::lastActiveMinuteOfDay(first, berlin), 1440);

    const struct {
        std::vector<std::int64_t> values;
        std::optional<std::int64_t> mean;
    } cases[] = {
        {{}, std::nullopt},
        {{540, 541}, 541},
        {{-1, -2}, -2},
        {{1, 2, 2}, 2},
        {{1, 1, 2}, 1},
        {{std::numeric_limits<std::int64_t>::max()}, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatsCalculator::roundedMean(c.values), c.mean)
            << ::testing::PrintToString(c.values);
    }
}

TEST(StatsCalculator, MostFrequentPrefersTheSmallestOfEquallyFrequentValues) {
    const struct {
        std::vector<std::int64_t> values;
        std::optional<std::int64_t> result;
    } cases[] = {{{}, std::nullopt}, {{9, 14, 9, 14}, 9}, {{14, 9, 14}, 14}, {{23}, 23}};
    for (const auto& c : cases) {
        EXPECT_EQ(StatsCalculator::mostFrequent(c.values), c.result)
            << ::testing::PrintToString(c.values);
    }
}

DayMinutes dayWithActiveMinutes(int dayOfMarch, std::size_t active) {
    const Date noon = at(berlin, 2024, 3, dayOfMarch, 12);
    auto minutes = repeatedMinutes(noon, active);
    append(minutes, repeatedMinutes(noon + std::chrono::hours(3), 10, {.mode = Mode::pausing}));
    return {noon, minutes};
}

TEST(StatsCalculator, BusiestWeekdayHasTheHighestMeanOverItsListedDaysSundayBeingOne) {
    const struct {
        std::string name;
        std::vector<DayMinutes> days;
        std::optional<std::int64_t> weekday;
    } cases[] = {
        {"two Mondays of 100 and 0 lose to a Tuesday of 60",
         {dayWithActiveMinutes(4, 100), dayWithActiveMinutes(11, 0), dayWithActiveMinutes(5, 60)},
         3},
        {"Sunday is 1", {dayWithActiveMinutes(3, 5)}, 1},
        {"equal means go to the lower number",
         {dayWithActiveMinutes(9, 30), dayWithActiveMinutes(8, 30)},
         6},
        {"no active minute", {dayWithActiveMinutes(4, 0)}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatsCalculator::busiestWeekday(c.days, berlin), c.weekday) << c.name;
    }
}

TEST(StatsCalculator, BreaksAndSwitchesAreCountedWithinOneDay) {
    const Date start = at(berlin, 2024, 3, 4, 9);
    const auto minutes = fixtures::minutesFrom(start, {
                                                          {.app = "A"},
                                                          {},
                                                          {.app = "B"},
                                                          {.app = "C"},
                                                          {.mode = Mode::idle, .app = "D"},
                                                          {.app = "E"},
                                                          {.purpose = Purpose::learn},
                                                          {.purpose = Purpose::utility},
                                                          {.mode = Mode::talking},
                                                      });
    // A, none, B count nothing; B to C counts; an idle D between C and E counts nothing.
    EXPECT_EQ(StatsCalculator::appSwitches(minutes), 1);
    // E and the "learn" minute run on; a break purpose or an away minute resets.
    EXPECT_EQ(StatsCalculator::longestStretchWithoutBreak(minutes), 4);

    // The last minute of one day and the first of the next are never neighbours.
    const auto late = repeatedMinutes(at(berlin, 2024, 3, 4, 23, 59), 1, {.app = "A"});
    const auto early = repeatedMinutes(at(berlin, 2024, 3, 5), 1, {.app = "B"});
    const std::vector<DayMinutes> days = {{late.front().minuteStart, late},
                                          {early.front().minuteStart, early}};
    const PeriodStats stats = StatsCalculator::stats(days, berlin);
    EXPECT_EQ(stats.appSwitchesPerPresentHour, 0.0);
    EXPECT_EQ(stats.longestStretchWithoutBreakMinutes, 1);
}

TEST(StatsCalculator, RankedListsBreakTiesByTheGivenOrderNeverByInputOrder) {
    const std::vector<Purpose> purposes = {Purpose::utility, Purpose::build, Purpose::build,
                                           Purpose::utility, Purpose::analyze};
    EXPECT_EQ(StatsCalculator::ranked(std::span<const Purpose>(purposes), std::less<Purpose>()),
              (std::vector<RankedMinutes<Purpose>>{
                  {Purpose::build, 2}, {Purpose::utility, 2}, {Purpose::analyze, 1}}));
    const std::vector<std::string> apps = {"Zed", "Atom", "Zed", "Atom", "Vim"};
    EXPECT_EQ(StatsCalculator::ranked(std::span<const std::string>(apps), std::less<std::string>()),
              (std::vector<RankedMinutes<std::string>>{{"Atom", 2}, {"Zed", 2}, {"Vim", 1}}));
    EXPECT_TRUE(StatsCalculator::ranked(std::span<const Mode>(), std::less<Mode>()).empty());
}

TEST(StatsCalculator, CharactersAddedSaturateOnDamagedRows) {
    const auto minutes =
        repeatedMinutes(at(berlin, 2024, 3, 4, 9), 2,
                        {.charactersAdded = std::numeric_limits<std::int64_t>::max()});
    const std::vector<DayMinutes> days = {{minutes.front().minuteStart, minutes}};
    EXPECT_EQ(StatsCalculator::stats(days, berlin).charactersAdded,
              std::numeric_limits<std::int64_t>::max());
}

TEST(TrendsCalculator, PeakWorkHoursAreTheMostIntenseHoursOfActiveWork) {
    const Date day = at(berlin, 2024, 3, 4);
    std::vector<DerivedMinute> minutes;
    const auto add = [&](int hour, const MinutePlan& plan) {
        append(minutes, repeatedMinutes(day + std::chrono::hours(hour), 3, plan));
    };
    // Only active minutes with a work purpose count.
    for (Purpose purpose : {Purpose::learn, Purpose::admin, Purpose::browse, Purpose::unknown}) {
        add(7, {.purpose = purpose, .intensity = 1.0});
    }
    add(8, {.mode = Mode::talking, .intensity = 1.0});
    add(9, {.intensity = 0.5});
    add(14, {.mode = Mode::navigating, .purpose = Purpose::research, .intensity = 0.5});
    add(16, {.intensity = 0.25});
    const std::vector<std::span<const DerivedMinute>> days = {minutes};
    EXPECT_EQ(TrendsCalculator::peakWorkHours(days, berlin), (std::vector<std::int64_t>{9, 14}));

    const auto idle = repeatedMinutes(day, 3, {.mode = Mode::idle});
    const std::vector<std::span<const DerivedMinute>> idleDays = {idle};
    EXPECT_TRUE(TrendsCalculator::peakWorkHours(idleDays, berlin).empty());
    const std::vector<DayMinutes> idleDay = {{day, idle}};
    EXPECT_FALSE(StatsCalculator::stats(idleDay, berlin).peakProductivityHour);
}

} // namespace
} // namespace larkvale
