#include "Algorithm/TrendsCalculator.h"
#include "AnalyticsFixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace fixtures;

// Dates are in `berlin`: 2024-03-04 is a Monday.

// A day of `count` minutes like `plan` from the hour on.
DayMinutes repeatedDay(int dayOfMarch, int hour, std::size_t count, const MinutePlan& plan = {}) {
    return dayFrom(at(berlin, 2024, 3, dayOfMarch, hour), times(count, plan));
}

TEST(TrendsCalculator, PersonalBestsOfOneDay) {
    EXPECT_TRUE(TrendsCalculator::personalBests({}, berlin).empty());

    const std::vector<DayMinutes> days = {
        repeatedDay(4, 9, 150, {.lockedIn = 0.9, .productivity = 1.0})};
    const Date day = days.front().day;
    const std::vector<PersonalBest> expected = {
        {"longest-locked-in-streak", "Longest locked-in streak", "2h 30m", day},
        {"most-locked-in-time", "Most locked-in time in a day", "2h 30m", day},
        {"highest-productivity-day", "Highest productivity day", "2.5 h", day},
        {"most-deep-in-thought-time", "Most time deep in thought", "0.0 h", std::nullopt},
        {"most-active-time", "Most active time in a day", "2h 30m", day},
        {"longest-active-day-streak", "Longest active-day streak", "1 day", at(berlin, 2024, 3, 4)},
    };
    EXPECT_EQ(TrendsCalculator::personalBests(days, berlin), expected);
}

TEST(TrendsCalculator, PersonalBestsGoToTheEarliestOfEqualDaysWhateverTheListOrder) {
    // Two streaks on Tuesday add up to more locked-in time than Monday's single longer one.
    const auto tuesday = times(50, {.lockedIn = 0.9}) + times(1, {.mode = Mode::idle}) +
                         times(50, {.lockedIn = 0.9});
    const std::vector<DayMinutes> days = {
        dayFrom(at(berlin, 2024, 3, 5, 9), tuesday),
        repeatedDay(4, 9, 75, {.lockedIn = 0.9, .deepInThought = 0.5}),
        repeatedDay(7, 9, 30, {.mode = Mode::pausing}),
    };
    const auto bests = TrendsCalculator::personalBests(days, berlin);
    ASSERT_EQ(bests.size(), 6U);
    EXPECT_EQ(bests[0], (PersonalBest{"longest-locked-in-streak", "Longest locked-in streak",
                                      "1h 15m", days[1].day}));
    EXPECT_EQ(bests[1].value, "1h 40m");
    EXPECT_EQ(bests[1].date, days[0].day);
    // 75 × 0.5 / 60
    EXPECT_EQ(bests[3].value, "0.6 h");
    // 100 active minutes on Tuesday, 75 on Monday: together a two-day streak.
    EXPECT_EQ(bests[4].date, days[0].day);
    EXPECT_EQ(bests[5], (PersonalBest{"longest-active-day-streak", "Longest active-day streak",
                                      "2 days", at(berlin, 2024, 3, 5)}));

    const std::vector<DayMinutes> tied = {repeatedDay(6, 9, 45), repeatedDay(5, 9, 45)};
    EXPECT_EQ(TrendsCalculator::personalBests(tied, berlin)[4].date, tied[1].day);
    EXPECT_EQ(TrendsCalculator::personalBests(tied, berlin)[5],
              (PersonalBest{"longest-active-day-streak", "Longest active-day streak", "0 days"}));

    // Two streaks of two days, split by an inactive Wednesday: the earlier one is the best.
    const std::vector<DayMinutes> twoStreaks = {repeatedDay(8, 9, 60), repeatedDay(7, 9, 60),
                                                repeatedDay(5, 9, 60), repeatedDay(4, 9, 60)};
    EXPECT_EQ(TrendsCalculator::personalBests(twoStreaks, berlin)[5],
              (PersonalBest{"longest-active-day-streak", "Longest active-day streak", "2 days",
                            at(berlin, 2024, 3, 5)}));
}

TEST(TrendsCalculator, ABestThatReadsAsNoneIsNone) {
    // 0.04 hours of productivity and deep thought: "0.0 h" is no day to celebrate.
    const std::vector<DayMinutes> days = {
        repeatedDay(4, 9, 3, {.mode = Mode::pausing, .productivity = 0.8, .deepInThought = 0.8})};
    const auto bests = TrendsCalculator::personalBests(days, berlin);
    ASSERT_EQ(bests.size(), 6U);
    EXPECT_EQ(bests[2], (PersonalBest{"highest-productivity-day", "Highest productivity day",
                                      "0.0 h", std::nullopt}));
    EXPECT_EQ(bests[3].date, std::nullopt);
    // 3 minutes read "3m": a best.
    EXPECT_EQ(bests[4].date, std::nullopt) << "pausing is not active";
    const std::vector<DayMinutes> typingDays = {repeatedDay(4, 9, 3)};
    EXPECT_EQ(TrendsCalculator::personalBests(typingDays, berlin)[4].date, days[0].day);
}

TEST(TrendsCalculator, DurationLabels) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "0m"},      {45, "45m"}, {59, "59m"},   {60, "1h"},        {65, "1h 5m"},
        {75, "1h 15m"}, {120, "2h"}, {-59, "-59m"}, {-75, "-1h -15m"},
    };
    for (const auto& [minutes, label] : cases) {
        EXPECT_EQ(TrendsCalculator::durationLabel(minutes), label) << minutes;
    }
}

TEST_F(GermanLocaleTest, PersonalBestValuesAreCorrectlyRoundedWithADecimalPoint) {
    // 69 ÷ 60 is stored just below 1.15, so it prints 1.1, never 1.2 or 1,1.
    const struct {
        std::size_t minutes;
        std::string label;
    } cases[] = {{69, "1.1 h"}, {150, "2.5 h"}, {3, "0.1 h"}};
    for (const auto& c : cases) {
        const std::vector<DayMinutes> days = {repeatedDay(4, 9, c.minutes, {.productivity = 1.0})};
        EXPECT_EQ(TrendsCalculator::personalBests(days, berlin)[2].value, c.label);
    }
}

} // namespace
} // namespace larkvale
