#pragma once

#include "Components/ChartValues.h"
#include "Core/DerivedMinute.h"
#include "Core/TrendBucket.h"
#include "Core/TrendRange.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace larkvale {

/// The three charts of the trends page.
enum class TrendChart { mode, purpose, signals };

inline constexpr std::array<TrendChart, 3> allTrendCharts = {TrendChart::mode, TrendChart::purpose,
                                                             TrendChart::signals};

/// "mode", "purpose", "signals": also the chart's id.
std::string_view rawValue(TrendChart chart);
/// "Mode", "Purpose", "Signals".
std::string_view title(TrendChart chart);

/// What one chart draws: stacked bars (modes, purposes) or one line per meter (signals).
struct TrendChartContent {
    using Bars = std::vector<ChartBucket>;
    using Lines = std::vector<ChartLineSeries>;

    std::variant<Bars, Lines> value;

    const Bars* bars() const { return std::get_if<Bars>(&value); }
    const Lines* lines() const { return std::get_if<Lines>(&value); }

    bool operator==(const TrendChartContent&) const = default;
};

/// Turns derived minutes into the values of the trends page's charts.
namespace TrendChartBuckets {

/// The minutes a chart counts, in order: the mode chart every one but "absent", the purpose
/// chart those neither away nor of unknown purpose, the signals chart all.
std::vector<DerivedMinute> relevantMinutes(std::span<const DerivedMinute> minutes,
                                           TrendChart chart);
/// The same over several days' lists, in order, as one list.
std::vector<DerivedMinute> relevantMinutes(std::span<const std::span<const DerivedMinute>> days,
                                           TrendChart chart);

/// The chart over the period's buckets up to now; `minutes` are all minutes of the
/// period's days, in day order. No minutes still give the period's empty buckets.
TrendChartContent content(TrendChart chart, std::span<const DerivedMinute> minutes,
                          TrendRange range, const DateInterval& period, Date now,
                          const Calendar& calendar);
/// The same with the period's days as separate lists, in day order: nothing is copied but
/// the minutes the chart counts.
TrendChartContent content(TrendChart chart, std::span<const std::span<const DerivedMinute>> days,
                          TrendRange range, const DateInterval& period, Date now,
                          const Calendar& calendar);

/// A bar's height in the hour range: input modes their intensity held to 0.1...1, talking
/// and watching 0.25, pausing and idle 0.1; none for absent or an intensity that is not a
/// number.
std::optional<double> minuteLevel(const DerivedMinute& minute);

/// One bar per bucket: `counted` of it for days, weeks and months; in the hour range the
/// minute starting with the bucket (the later of two) as one value, `key` of it at its level.
std::vector<ChartBucket>
chartBuckets(std::span<const TrendBucket> buckets, TrendRange range,
             std::span<const DerivedMinute> minutes,
             const std::function<ChartSeriesKey(const DerivedMinute&)>& key,
             const std::function<ChartBucket(const TrendBucket&)>& counted);

/// One series per meter, one point per bucket (0 where a bucket has no score); the hour
/// range leaves out the minute in progress.
std::vector<ChartLineSeries> lineSeries(std::span<const MeterTrendBucket> buckets, TrendRange range,
                                        Date now);

} // namespace TrendChartBuckets

} // namespace larkvale
