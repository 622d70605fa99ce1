#include "Pages/TrendChartBuckets.h"

#include "Algorithm/TrendsCalculator.h"
#include "Core/Meter.h"
#include "Core/Mode.h"
#include "Core/Purpose.h"
#include "Core/RawValue.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

namespace larkvale {

std::string_view rawValue(TrendChart chart) {
    constexpr std::array<std::string_view, 3> values = {"mode", "purpose", "signals"};
    return values[static_cast<std::size_t>(chart)];
}

std::string_view title(TrendChart chart) {
    constexpr std::array<std::string_view, 3> titles = {"Mode", "Purpose", "Signals"};
    return titles[static_cast<std::size_t>(chart)];
}

namespace TrendChartBuckets {

namespace {

bool counts(const DerivedMinute& minute, TrendChart chart) {
    switch (chart) {
    case TrendChart::mode:
        return minute.mode != Mode::absent;
    case TrendChart::purpose:
        return !isAway(minute.mode) && minute.purpose != Purpose::unknown;
    case TrendChart::signals:
        return true;
    }
    return true;
}

} // namespace

std::vector<DerivedMinute> relevantMinutes(std::span<const std::span<const DerivedMinute>> days,
                                           TrendChart chart) {
    std::size_t total = 0;
    for (const auto day : days) {
        total += day.size();
    }
    std::vector<DerivedMinute> kept;
    kept.reserve(total);
    for (const auto day : days) {
        std::ranges::copy_if(day, std::back_inserter(kept), [chart](const DerivedMinute& minute) {
            return counts(minute, chart);
        });
    }
    return kept;
}

std::vector<DerivedMinute> relevantMinutes(std::span<const DerivedMinute> minutes,
                                           TrendChart chart) {
    const std::span<const DerivedMinute> one[] = {minutes};
    return relevantMinutes(one, chart);
}

std::optional<double> minuteLevel(const DerivedMinute& minute) {
    switch (minute.mode) {
    case Mode::typing:
    case Mode::clicking:
    case Mode::scrolling:
    case Mode::navigating:
        if (std::isnan(minute.intensity)) {
            return std::nullopt;
        }
        return std::clamp(minute.intensity, 0.1, 1.0);
    case Mode::talking:
    case Mode::watching:
        return 0.25;
    case Mode::pausing:
    case Mode::idle:
        return 0.1;
    case Mode::absent:
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<ChartBucket>
chartBuckets(std::span<const TrendBucket> buckets, TrendRange range,
             std::span<const DerivedMinute> minutes,
             const std::function<ChartSeriesKey(const DerivedMinute&)>& key,
             const std::function<ChartBucket(const TrendBucket&)>& counted) {
    std::vector<ChartBucket> bars;
    bars.reserve(buckets.size());
    if (range != TrendRange::hour) {
        for (const TrendBucket& bucket : buckets) {
            bars.push_back(counted(bucket));
        }
        return bars;
    }
    // The later of two minutes with one start wins, as the list's last word on that minute.
    std::unordered_map<Date::rep, const DerivedMinute*> byStart;
    for (const DerivedMinute& minute : minutes) {
        byStart[minute.minuteStart.time_since_epoch().count()] = &minute;
    }
    for (const TrendBucket& bucket : buckets) {
        ChartBucket bar{bucket.start, bucket.end, {}};
        const auto found = byStart.find(bucket.start.time_since_epoch().count());
        if (found != byStart.end()) {
            if (const std::optional<double> level = minuteLevel(*found->second)) {
                bar.values.push_back({key(*found->second), *level});
            }
        }
        bars.push_back(std::move(bar));
    }
    return bars;
}

std::vector<ChartLineSeries> lineSeries(std::span<const MeterTrendBucket> buckets, TrendRange range,
                                        Date now) {
    std::vector<const MeterTrendBucket*> kept;
    kept.reserve(buckets.size());
    for (const MeterTrendBucket& bucket : buckets) {
        // A minute still running would draw a score that is about to change.
        if (range != TrendRange::hour || bucket.end <= now) {
            kept.push_back(&bucket);
        }
    }
    std::vector<ChartLineSeries> lines;
    for (const Meter meter : allCases<Meter>()) {
        ChartLineSeries series{ChartSeriesKey::of(meter), {}};
        series.points.reserve(kept.size());
        for (const MeterTrendBucket* bucket : kept) {
            const auto score = bucket->scores.find(meter);
            series.points.push_back(
                {bucket->start, score == bucket->scores.end() ? 0.0 : score->second});
        }
        lines.push_back(std::move(series));
    }
    return lines;
}

TrendChartContent content(TrendChart chart, std::span<const DerivedMinute> minutes,
                          TrendRange range, const DateInterval& period, Date now,
                          const Calendar& calendar) {
    const std::span<const DerivedMinute> one[] = {minutes};
    return content(chart, one, range, period, now, calendar);
}

TrendChartContent content(TrendChart chart, std::span<const std::span<const DerivedMinute>> days,
                          TrendRange range, const DateInterval& period, Date now,
                          const Calendar& calendar) {
    const std::vector<DerivedMinute> relevant = relevantMinutes(days, chart);
    if (chart == TrendChart::signals) {
        const std::vector<MeterTrendBucket> buckets =
            TrendsCalculator::meterBuckets(relevant, range, period, now, calendar);
        return {lineSeries(buckets, range, now)};
    }
    const std::vector<TrendBucket> buckets =
        TrendsCalculator::buckets(relevant, range, period, now, calendar);
    if (chart == TrendChart::mode) {
        return {chartBuckets(
            buckets, range, relevant,
            [](const DerivedMinute& minute) { return ChartSeriesKey::of(minute.mode); },
            &ChartBucket::byMode)};
    }
    return {chartBuckets(
        buckets, range, relevant,
        [](const DerivedMinute& minute) { return ChartSeriesKey::of(minute.purpose); },
        &ChartBucket::byPurpose)};
}

} // namespace TrendChartBuckets

} // namespace larkvale
