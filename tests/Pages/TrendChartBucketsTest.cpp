#include "Pages/TrendChartBuckets.h"

#include "Algorithm/TrendsCalculator.h"
#include "PageModelFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace larkvale {
namespace {

using namespace page_models;

ChartBucketValue value(Mode mode, double amount) {
    return {ChartSeriesKey::of(mode), amount};
}

ChartBucketValue value(Purpose purpose, double amount) {
    return {ChartSeriesKey::of(purpose), amount};
}

TEST(TrendChartBuckets, ChartsAreNamedAndIdentifiedInOrder) {
    std::vector<std::string_view> ids;
    std::vector<std::string_view> titles;
    for (const TrendChart chart : allTrendCharts) {
        ids.push_back(rawValue(chart));
        titles.push_back(title(chart));
    }
    EXPECT_EQ(ids, (std::vector<std::string_view>{"mode", "purpose", "signals"}));
    EXPECT_EQ(titles, (std::vector<std::string_view>{"Mode", "Purpose", "Signals"}));
}

TEST(TrendChartBuckets, EachChartCountsItsOwnMinutes) {
    const Date start = at(2025, 3, 12, 9);
    const struct {
        MinutePlan plan;
        bool mode;
        bool purpose;
    } cases[] = {
        {{.mode = Mode::typing}, true, true},
        {{.mode = Mode::watching, .purpose = Purpose::entertainment}, true, true},
        {{.mode = Mode::idle}, true, false},
        {{.mode = Mode::absent}, false, false},
        {{.mode = Mode::typing, .purpose = Purpose::unknown}, true, false},
        {{.mode = Mode::pausing, .purpose = Purpose::unknown}, true, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const std::vector<DerivedMinute> one = {minute(start, cases[i].plan)};
        EXPECT_EQ(TrendChartBuckets::relevantMinutes(one, TrendChart::mode).size(),
                  cases[i].mode ? 1U : 0U);
        EXPECT_EQ(TrendChartBuckets::relevantMinutes(one, TrendChart::purpose).size(),
                  cases[i].purpose ? 1U : 0U);
        EXPECT_EQ(TrendChartBuckets::relevantMinutes(one, TrendChart::signals).size(), 1U);
    }
}

TEST(TrendChartBuckets, DayBarsCountMinutesPerModeAndPurposeInCaseOrder) {
    const Date now = at(2025, 3, 12, 15, 30);
    const DateInterval period = dayOf(now);
    // 09:00-09:59: 3 idle minutes first, then 12 typing, 5 absent, 4 of unknown purpose.
    std::vector<DerivedMinute> day = minutes(at(2025, 3, 12, 9), 3, {.mode = Mode::idle});
    for (const auto& m : minutes(at(2025, 3, 12, 9, 3), 12)) {
        day.push_back(m);
    }
    for (const auto& m : minutes(at(2025, 3, 12, 9, 15), 5, {.mode = Mode::absent})) {
        day.push_back(m);
    }
    for (const auto& m : minutes(at(2025, 3, 12, 9, 20), 4, {.purpose = Purpose::unknown})) {
        day.push_back(m);
    }

    const auto modes =
        TrendChartBuckets::content(TrendChart::mode, day, TrendRange::day, period, now, newYork());
    ASSERT_NE(modes.bars(), nullptr);
    ASSERT_EQ(modes.bars()->size(), 16U); // 00:00 up to the hour containing 15:30
    EXPECT_EQ(modes.bars()->at(9).values,
              (std::vector{value(Mode::typing, 16), value(Mode::idle, 3)}));
    EXPECT_EQ(modes.bars()->at(9).start, at(2025, 3, 12, 9));
    EXPECT_TRUE(modes.bars()->at(10).values.empty());

    const auto purposes = TrendChartBuckets::content(TrendChart::purpose, day, TrendRange::day,
                                                     period, now, newYork());
    ASSERT_NE(purposes.bars(), nullptr);
    EXPECT_EQ(purposes.bars()->at(9).values, (std::vector{value(Purpose::build, 12)}));
}

TEST(TrendChartBuckets, HourBarsShowEachMinuteAtItsLevel) {
    const Date hour = at(2025, 3, 12, 15);
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const struct {
        MinutePlan plan;
        std::optional<double> level;
    } cases[] = {
        {{.mode = Mode::typing, .intensity = 0.05}, 0.1},
        {{.mode = Mode::clicking, .intensity = 0.6}, 0.6},
        {{.mode = Mode::scrolling, .intensity = 1.4}, 1.0},
        {{.mode = Mode::navigating, .intensity = notANumber}, std::nullopt},
        {{.mode = Mode::talking}, 0.25},
        {{.mode = Mode::watching}, 0.25},
        {{.mode = Mode::pausing}, 0.1},
        {{.mode = Mode::idle}, 0.1},
        {{.mode = Mode::absent}, std::nullopt},
    };
    std::vector<DerivedMinute> minutesOfHour;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        minutesOfHour.push_back(minute(hour + std::chrono::minutes(i), cases[i].plan));
    }
    const Date now = hour + std::chrono::minutes(30) + std::chrono::seconds(20);
    const DateInterval period = TrendsCalculator::period(TrendRange::hour, now, newYork());
    const auto content = TrendChartBuckets::content(TrendChart::mode, minutesOfHour,
                                                    TrendRange::hour, period, now, newYork());
    ASSERT_NE(content.bars(), nullptr);
    ASSERT_EQ(content.bars()->size(), 31U); // the minute in progress keeps its bar
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const ChartBucket& bar = content.bars()->at(i);
        if (cases[i].level) {
            EXPECT_EQ(bar.values, (std::vector{value(cases[i].plan.mode, *cases[i].level)}));
        } else {
            EXPECT_TRUE(bar.values.empty());
        }
    }

    // Purpose bars leave out idle, absent and unknown-purpose minutes.
    const std::vector<DerivedMinute> unclear = {
        minute(hour, {.mode = Mode::idle}),
        minute(hour + std::chrono::minutes(1), {.purpose = Purpose::unknown}),
        minute(hour + std::chrono::minutes(2), {.intensity = 0.7})};
    const auto purposes = TrendChartBuckets::content(TrendChart::purpose, unclear, TrendRange::hour,
                                                     period, now, newYork());
    EXPECT_TRUE(purposes.bars()->at(0).values.empty());
    EXPECT_TRUE(purposes.bars()->at(1).values.empty());
    EXPECT_EQ(purposes.bars()->at(2).values, (std::vector{value(Purpose::build, 0.7)}));
}

TEST(TrendChartBuckets, TheLaterOfTwoMinutesWithOneStartDecidesTheBar) {
    const Date hour = at(2025, 3, 12, 15);
    const std::vector<DerivedMinute> twice = {minute(hour, {.intensity = 0.9}),
                                              minute(hour, {.mode = Mode::talking})};
    const std::vector<TrendBucket> buckets = {{hour, hour + std::chrono::minutes(1), {}, {}}};
    const auto bars = TrendChartBuckets::chartBuckets(
        buckets, TrendRange::hour, twice,
        [](const DerivedMinute& m) { return ChartSeriesKey::of(m.mode); }, &ChartBucket::byMode);
    ASSERT_EQ(bars.size(), 1U);
    EXPECT_EQ(bars[0].values, (std::vector{value(Mode::talking, 0.25)}));
}

TEST(TrendChartBuckets, LinesHaveOnePointPerBucketForEveryMeter) {
    const Date hour = at(2025, 3, 12, 15);
    const Date now = hour + std::chrono::minutes(2) + std::chrono::seconds(20);
    const DateInterval period = TrendsCalculator::period(TrendRange::hour, now, newYork());
    const std::vector<DerivedMinute> two = {
        minute(hour, {.lockedIn = 0.5, .productivity = 0.25, .chaos = 0.1}),
        minute(hour + std::chrono::minutes(2), {.lockedIn = 1})};

    // The minute in progress (15:02) keeps its bar but is left out of the lines.
    const auto bars =
        TrendChartBuckets::content(TrendChart::mode, two, TrendRange::hour, period, now, newYork());
    EXPECT_EQ(bars.bars()->size(), 3U);
    const auto lines = TrendChartBuckets::content(TrendChart::signals, two, TrendRange::hour,
                                                  period, now, newYork());
    ASSERT_NE(lines.lines(), nullptr);
    ASSERT_EQ(lines.lines()->size(), 4U);
    const std::vector<Meter> meters = {Meter::lockedIn, Meter::productivity, Meter::deepInThought,
                                       Meter::chaos};
    const std::vector<std::vector<double>> values = {{5, 0}, {2.5, 0}, {0, 0}, {1, 0}};
    for (std::size_t i = 0; i < meters.size(); ++i) {
        SCOPED_TRACE(i);
        const ChartLineSeries& series = lines.lines()->at(i);
        EXPECT_EQ(series.key, ChartSeriesKey::of(meters[i]));
        ASSERT_EQ(series.points.size(), 2U);
        EXPECT_EQ(series.points[0].date, hour);
        EXPECT_DOUBLE_EQ(series.points[0].value, values[i][0]);
        EXPECT_DOUBLE_EQ(series.points[1].value, values[i][1]); // no minutes: 0
    }

    // Other ranges keep the bucket in progress.
    const std::vector<MeterTrendBucket> open = {{hour, hour + std::chrono::hours(1), {}}};
    EXPECT_EQ(TrendChartBuckets::lineSeries(open, TrendRange::day, now)[0].points.size(), 1U);
    EXPECT_TRUE(TrendChartBuckets::lineSeries(open, TrendRange::hour, now)[0].points.empty());
}

TEST(TrendChartBuckets, NoMinutesStillGiveThePeriodsAxis) {
    const Date now = at(2025, 3, 12, 15, 30, 20);
    const struct {
        TrendRange range;
        std::size_t buckets;
    } cases[] = {
        {TrendRange::hour, 31},
        {TrendRange::day, 16},
        {TrendRange::week, 4}, // Sunday to Wednesday
        {TrendRange::month, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.range));
        const DateInterval period = TrendsCalculator::period(c.range, now, newYork());
        for (const TrendChart chart : {TrendChart::mode, TrendChart::purpose}) {
            const auto content = TrendChartBuckets::content(chart, std::span<const DerivedMinute>(),
                                                            c.range, period, now, newYork());
            ASSERT_NE(content.bars(), nullptr);
            EXPECT_EQ(content.bars()->size(), c.buckets);
            for (const ChartBucket& bar : *content.bars()) {
                EXPECT_TRUE(bar.values.empty());
            }
        }
        const auto lines = TrendChartBuckets::content(
            TrendChart::signals, std::span<const DerivedMinute>(), c.range, period, now, newYork());
        ASSERT_EQ(lines.lines()->size(), 4U);
        for (const ChartLineSeries& series : *lines.lines()) {
            // The hour range drops its minute in progress.
            EXPECT_EQ(series.points.size(),
                      c.range == TrendRange::hour ? c.buckets - 1 : c.buckets);
            for (const ChartLinePoint& point : series.points) {
                EXPECT_EQ(point.value, 0);
            }
        }
    }
}

} // namespace
} // namespace larkvale
