#include "Algorithm/TrendsCalculator.h"
#include "AnalyticsFixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace fixtures;

const Calendar berlinSundayFirst("Europe/Berlin", 1, 1);

TEST(TrendsCalculator, PeriodsFollowTheCalendar) {
    const Date friday = at(berlin, 2024, 3, 29, 10, 30);
    const struct {
        std::string name;
        TrendRange range;
        const Calendar& calendar;
        DateInterval period;
    } cases[] = {
        {"hour",
         TrendRange::hour,
         berlin,
         {at(berlin, 2024, 3, 29, 10), at(berlin, 2024, 3, 29, 11)}},
        {"day", TrendRange::day, berlin, {at(berlin, 2024, 3, 29), at(berlin, 2024, 3, 30)}},
        {"week from Monday",
         TrendRange::week,
         berlin,
         {at(berlin, 2024, 3, 25), at(berlin, 2024, 4, 1)}},
        {"week from Sunday",
         TrendRange::week,
         berlinSundayFirst,
         {at(berlin, 2024, 3, 24), at(berlin, 2024, 3, 31)}},
        {"month", TrendRange::month, berlin, {at(berlin, 2024, 3, 1), at(berlin, 2024, 4, 1)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrendsCalculator::period(c.range, friday, c.calendar), c.period) << c.name;
    }
}

std::vector<std::chrono::hours> bucketLengths(const std::vector<DateInterval>& intervals) {
    std::vector<std::chrono::hours> lengths;
    for (const DateInterval& interval : intervals) {
        lengths.push_back(
            std::chrono::duration_cast<std::chrono::hours>(interval.end - interval.start));
    }
    return lengths;
}

TEST(TrendsCalculator, BucketsStepThroughThePeriodUpToNow) {
    const Date later = at(berlin, 2025, 1, 1);
    const auto hours = [](std::size_t count, int length) {
        return std::vector<std::chrono::hours>(count, std::chrono::hours(length));
    };
    const auto joined = [](std::vector<std::chrono::hours> a,
                           const std::vector<std::chrono::hours>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        std::string name;
        TrendRange range;
        Date inPeriod;
        Date now;
        std::vector<std::chrono::hours> lengths;
    } cases[] = {
        {"a spring-forward day has 23 hours", TrendRange::day, at(berlin, 2024, 3, 31, 12), later,
         hours(23, 1)},
        {"a fall-back day has 25 hours", TrendRange::day, at(berlin, 2024, 10, 27, 12), later,
         hours(25, 1)},
        {"the bucket of now is whole, later hours are left out", TrendRange::day,
         at(berlin, 2024, 3, 29, 12), at(berlin, 2024, 3, 29, 10, 30), hours(11, 1)},
        {"a future period has no buckets",
         TrendRange::day,
         at(berlin, 2024, 3, 29, 12),
         at(berlin, 2024, 3, 29),
         {}},
        {"a week over the clock change, from Monday", TrendRange::week, at(berlin, 2024, 3, 27),
         later, joined(hours(6, 24), hours(1, 23))},
        {"a leap February has 29 days", TrendRange::month, at(berlin, 2024, 2, 10), later,
         hours(29, 24)},
    };
    for (const auto& c : cases) {
        const DateInterval period = TrendsCalculator::period(c.range, c.inPeriod, berlin);
        const auto intervals = TrendsCalculator::bucketIntervals(c.range, period, c.now, berlin);
        EXPECT_EQ(bucketLengths(intervals), c.lengths) << c.name;
        if (!intervals.empty()) {
            EXPECT_EQ(intervals.front().start, period.start) << c.name;
        }
    }
    const DateInterval empty{later, later};
    EXPECT_TRUE(TrendsCalculator::bucketIntervals(TrendRange::day, empty, later, berlin).empty());
    // A period that is not a whole number of buckets: the last one is cut at its end.
    const DateInterval ninetyMinutes{later, later + std::chrono::minutes(90)};
    EXPECT_EQ(TrendsCalculator::bucketIntervals(TrendRange::day, ninetyMinutes,
                                                later + std::chrono::hours(5), berlin),
              (std::vector<DateInterval>{{later, later + std::chrono::hours(1)},
                                         {later + std::chrono::hours(1), ninetyMinutes.end}}));
}

TEST(TrendsCalculator, BucketsCountEveryMinuteByModeAndPurpose) {
    const Date start = at(berlin, 2024, 3, 29, 10);
    const DateInterval period = TrendsCalculator::period(TrendRange::hour, start, berlin);
    const auto minutes = fixtures::minutesFrom(
        start - std::chrono::minutes(1),
        {{}, {}, {.mode = Mode::absent, .purpose = Purpose::unknown}, {.purpose = Purpose::write}});
    const auto buckets = TrendsCalculator::buckets(minutes, TrendRange::hour, period,
                                                   start + std::chrono::minutes(5), berlin);
    ASSERT_EQ(buckets.size(), 5U);
    // The minute before the period is ignored.
    EXPECT_EQ(
        buckets[0],
        (TrendBucket{
            start, start + std::chrono::minutes(1), {{Mode::typing, 1}}, {{Purpose::build, 1}}}));
    EXPECT_EQ(buckets[1].minutesByMode, (std::map<Mode, std::int64_t>{{Mode::absent, 1}}));
    EXPECT_EQ(buckets[1].minutesByPurpose,
              (std::map<Purpose, std::int64_t>{{Purpose::unknown, 1}}));
    EXPECT_EQ(buckets[2].minutesByPurpose, (std::map<Purpose, std::int64_t>{{Purpose::write, 1}}));
    EXPECT_EQ(buckets[4],
              (TrendBucket{start + std::chrono::minutes(4), start + std::chrono::minutes(5)}));

    const auto noMinutes = TrendsCalculator::buckets({}, TrendRange::hour, period,
                                                     start + std::chrono::minutes(3), berlin);
    ASSERT_EQ(noMinutes.size(), 3U);
    EXPECT_TRUE(noMinutes[2].minutesByMode.empty() && noMinutes[2].minutesByPurpose.empty());
}

TEST(TrendsCalculator, MeterBucketsScoreMeansOnATenPointScaleLeavingAbsentMinutesOut) {
    const Date start = at(berlin, 2024, 3, 29);
    const DateInterval period = TrendsCalculator::period(TrendRange::day, start, berlin);
    std::vector<DerivedMinute> minutes;
    const auto add = [&](int hour, const MinutePlan& plan) {
        minutes.push_back(derivedMinute(start + std::chrono::hours(hour), plan));
    };
    add(0, {.lockedIn = 0.42, .productivity = 0.1, .chaos = 0.2});
    add(0, {.lockedIn = 0.58, .productivity = 0.3, .chaos = 0.4});
    add(0, {.mode = Mode::absent, .lockedIn = 1, .productivity = 1, .chaos = 1});
    add(1, {.mode = Mode::idle, .lockedIn = 0.5, .deepInThought = 0.25});
    add(2, {.mode = Mode::absent, .lockedIn = 1});
    const auto buckets = TrendsCalculator::meterBuckets(minutes, TrendRange::day, period,
                                                        start + std::chrono::hours(3), berlin);
    ASSERT_EQ(buckets.size(), 3U);
    EXPECT_EQ(buckets[0].scores.at(Meter::lockedIn), 5.0);
    EXPECT_DOUBLE_EQ(buckets[0].scores.at(Meter::productivity), 2.0);
    EXPECT_DOUBLE_EQ(buckets[0].scores.at(Meter::chaos), 3.0);
    EXPECT_EQ(buckets[1].scores, (std::map<Meter, double>{{Meter::lockedIn, 5.0},
                                                          {Meter::productivity, 0.0},
                                                          {Meter::deepInThought, 2.5}}));
    EXPECT_TRUE(buckets[2].scores.empty());
    EXPECT_TRUE(TrendsCalculator::meterScores({}).empty());
}

TEST(TrendsCalculator, DailyRhythmAveragesOverEveryListedDay) {
    EXPECT_EQ(TrendsCalculator::dailyRhythm({}, berlin).size(), 24U);
    for (const DailyRhythmPoint& point : TrendsCalculator::dailyRhythm({}, berlin)) {
        EXPECT_EQ(point, (DailyRhythmPoint{point.hour, 0, 0, 0}));
    }

    // The fall-back day repeats 02:00; both hours count as hour 2.
    const Date fallBack = at(berlin, 2024, 10, 27, 2);
    auto first = repeatedMinutes(fallBack, 120, {.intensity = 0.25, .lockedIn = 0.9});
    const auto second = repeatedMinutes(at(berlin, 2024, 10, 28, 9), 30,
                                        {.mode = Mode::scrolling, .intensity = 0.5});
    const std::vector<DerivedMinute> empty;
    const std::vector<std::span<const DerivedMinute>> days = {first, second, empty};
    const auto rhythm = TrendsCalculator::dailyRhythm(days, berlin);
    ASSERT_EQ(rhythm.size(), 24U);
    EXPECT_EQ(rhythm[2], (DailyRhythmPoint{2, 40.0, 0.25, 1.0 / 3}));
    EXPECT_EQ(rhythm[3], (DailyRhythmPoint{3, 0, 0, 0}));
    EXPECT_EQ(rhythm[9], (DailyRhythmPoint{9, 10.0, 0.5, 0}));
}

} // namespace
} // namespace larkvale
