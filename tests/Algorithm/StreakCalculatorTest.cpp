#include "Algorithm/StreakCalculator.h"

#include "AnalyticsFixtures.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace fixtures;

const Date marchEighthNine = dateFromUnixSeconds(1'709'888'400); // 2024-03-08 09:00 UTC

std::vector<double> repeated(std::size_t count, double value) {
    return std::vector<double>(count, value);
}

std::vector<double> joinedValues(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> values;
    for (const auto& part : parts) {
        values.insert(values.end(), part.begin(), part.end());
    }
    return values;
}

// Typing minutes with the given locked-in values; the listed positions are idle.
std::vector<DerivedMinute> lockedInDay(const std::vector<double>& values,
                                       const std::set<std::size_t>& idle = {}) {
    std::vector<DerivedMinute> minutes;
    for (std::size_t i = 0; i < values.size(); ++i) {
        minutes.push_back(derivedMinute(
            marchEighthNine + std::chrono::minutes(i),
            {.mode = idle.contains(i) ? Mode::idle : Mode::typing, .lockedIn = values[i]}));
    }
    return minutes;
}

struct ExpectedStreak {
    std::size_t from;
    std::size_t to; // the list's size for a streak still running at the end
    double peak;
};

struct StreakCase {
    std::string name;
    std::vector<double> values;
    std::set<std::size_t> idle;
    std::vector<ExpectedStreak> streaks;
};

TEST(StreakCalculator, LockedInStreaksStartAboveHalfAndEndBelowThreeTenthsOrWhenAway) {
    const std::vector<StreakCase> cases = {
        {"nine minutes are too few", repeated(9, 1.0), {}, {}},
        {"an average of exactly 0.5 starts nothing", repeated(10, 0.5), {}, {}},
        {"a start window still running at the end", repeated(10, 0.6), {}, {{0, 10, 0.6}}},
        // Summed in order, ten values of 0.3 average just under 0.3.
        {"ten minutes of 0.3 end a streak",
         joinedValues({repeated(10, 0.9), repeated(10, 0.3)}),
         {},
         {{0, 19, 0.9}}},
        {"a trailing average of exactly 0.3 keeps it running",
         joinedValues({repeated(10, 0.9), {0.5, 0.5, 0.5, 0.5, 0.25, 0.25, 0.25, 0.25, 0, 0}}),
         {},
         {{0, 20, 0.9}}},
        {"an away minute ends it and bars every window holding it",
         joinedValues({repeated(12, 1.0), {0.0}, repeated(10, 1.0)}),
         {12},
         {{0, 12, 1.0}, {13, 23, 1.0}}},
        {"the minute that ends a streak may open the next start window",
         joinedValues({repeated(10, 1.0), repeated(8, 0.0), repeated(9, 1.0)}),
         {},
         {{0, 17, 1.0}, {17, 27, 1.0}}},
        {"a start window may end with an away minute",
         joinedValues({repeated(9, 1.0), {0.0}, repeated(2, 1.0)}),
         {9},
         {{0, 12, 1.0}}},
        {"the peak rises while the streak runs",
         joinedValues({repeated(10, 0.6), {0.95, 0.6}}),
         {},
         {{0, 12, 0.95}}},
        {"the peak leaves out the minute that ended the streak",
         joinedValues({repeated(3, 0.6), {0.7}, repeated(6, 0.6), {0.65, 0.99}}),
         {11},
         {{0, 11, 0.7}}},
    };
    for (const StreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto minutes = lockedInDay(c.values, c.idle);
        std::vector<LockedInStreak> expected;
        for (const ExpectedStreak& e : c.streaks) {
            expected.push_back(StreakCalculator::streak(minutes, e.from, e.to, e.peak));
        }
        EXPECT_EQ(StreakCalculator::lockedInStreaks(minutes), expected);
    }
}

TEST(StreakCalculator, ARunningStreakEndsAMinuteAfterTheLastMinuteAndIsCurrent) {
    const auto running = lockedInDay(joinedValues({repeated(10, 0.9), repeated(5, 0.8)}));
    const auto current = StreakCalculator::currentStreak(running);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->start, marchEighthNine);
    EXPECT_EQ(current->end, marchEighthNine + std::chrono::minutes(15));
    EXPECT_EQ(StreakCalculator::lockedInMinutes(running), 15);

    const auto ended = lockedInDay(joinedValues({repeated(10, 0.9), repeated(10, 0.3)}));
    EXPECT_EQ(StreakCalculator::lockedInStreaks(ended).at(0).end,
              marchEighthNine + std::chrono::minutes(19));
    EXPECT_FALSE(StreakCalculator::currentStreak(ended));
    EXPECT_EQ(StreakCalculator::lockedInMinutes(ended), 19);
    EXPECT_FALSE(StreakCalculator::currentStreak({}));
}

TEST(StreakCalculator, LockedInMinutesFloorTowardsMinusInfinity) {
    // Positions, not times, make a streak: minute starts that are not a minute apart (or run
    // backwards, as after a clock change) give fractional lengths.
    const std::pair<int, std::int64_t> cases[] = {{30, 6}, {-30, -5}, {60, 12}};
    for (const auto& [spacing, minutes] : cases) {
        std::vector<DerivedMinute> day;
        for (int i = 0; i < 12; ++i) {
            day.push_back(derivedMinute(marchEighthNine + std::chrono::seconds(i * spacing),
                                        {.lockedIn = 1}));
        }
        EXPECT_EQ(StreakCalculator::lockedInMinutes(day), minutes) << spacing << " s apart";
    }
}

// Dates are in `berlin`: 2024-03-01 is a Friday.

DayMinutes activeDay(int dayOfMarch, std::size_t activeMinutes = 60) {
    const Date noon = at(berlin, 2024, 3, dayOfMarch, 12);
    auto minutes = repeatedMinutes(noon, activeMinutes);
    append(minutes, repeatedMinutes(noon + std::chrono::hours(2), 30, {.mode = Mode::pausing}));
    return DayMinutes{noon, minutes};
}

ActiveDayStreak daysOfMarch(int first, int last, std::int64_t count) {
    return {at(berlin, 2024, 3, first), at(berlin, 2024, 3, last), count};
}

TEST(StreakCalculator, ActiveDaysJoinAcrossWeekendGapsOnly) {
    struct Case {
        std::string name;
        std::vector<DayMinutes> days;
        std::vector<ActiveDayStreak> streaks;
    };
    const std::vector<Case> cases = {
        {"none", {}, {}},
        {"Friday and Monday across an inactive weekend",
         {activeDay(4), activeDay(1)},
         {daysOfMarch(1, 4, 2)}},
        {"an inactive Wednesday splits Tuesday from Thursday",
         {activeDay(5), activeDay(6, 59), activeDay(7)},
         {daysOfMarch(5, 5, 1), daysOfMarch(7, 7, 1)}},
        {"the same day twice counts once", {activeDay(5), activeDay(5)}, {daysOfMarch(5, 5, 1)}},
        {"an active Saturday counts",
         {activeDay(1), activeDay(2), activeDay(4)},
         {daysOfMarch(1, 4, 3)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StreakCalculator::activeDayStreaks(c.days, berlin), c.streaks) << c.name;
    }
}

TEST(StreakCalculator, TheWeekendIsTheCalendars) {
    // Where the weekend is Friday and Saturday, Thursday and Sunday join and Friday and
    // Monday do not.
    const Calendar fridaySaturday("Europe/Berlin", 1, 1, {6, 7});
    const std::vector<DayMinutes> days = {activeDay(1), activeDay(4), activeDay(7), activeDay(10)};
    EXPECT_EQ(StreakCalculator::activeDayStreaks(days, fridaySaturday),
              (std::vector{daysOfMarch(1, 1, 1), daysOfMarch(4, 4, 1), daysOfMarch(7, 10, 2)}));
    EXPECT_EQ(StreakCalculator::activeDayStreaks(days, berlin),
              (std::vector{daysOfMarch(1, 4, 2), daysOfMarch(7, 7, 1), daysOfMarch(10, 10, 1)}));
    const std::vector<DayMinutes> thursday = {activeDay(7)};
    EXPECT_TRUE(StreakCalculator::currentActiveDayStreak(thursday, at(berlin, 2024, 3, 9, 18),
                                                         fridaySaturday));
    EXPECT_FALSE(
        StreakCalculator::currentActiveDayStreak(thursday, at(berlin, 2024, 3, 9, 18), berlin));
}

TEST(StreakCalculator, TheActiveDayStreakIsCurrentUntilAWeekdayPassesWithoutActivity) {
    const std::vector<DayMinutes> days = {activeDay(4), activeDay(1)};
    const struct {
        int today;
        bool current;
    } cases[] = {{4, true}, {5, true}, {6, false}, {3, true}};
    for (const auto& c : cases) {
        const auto current = StreakCalculator::currentActiveDayStreak(
            days, at(berlin, 2024, 3, c.today, 18), berlin);
        EXPECT_EQ(current, c.current ? std::optional(daysOfMarch(1, 4, 2)) : std::nullopt)
            << "today March " << c.today;
    }
    const std::vector<DayMinutes> friday = {activeDay(1)};
    EXPECT_TRUE(StreakCalculator::currentActiveDayStreak(friday, at(berlin, 2024, 3, 4), berlin));
    EXPECT_FALSE(StreakCalculator::currentActiveDayStreak({}, at(berlin, 2024, 3, 4), berlin));
}

} // namespace
} // namespace larkvale
