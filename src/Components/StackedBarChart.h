#pragma once

#include "Components/ChartScene.h"
#include "Components/ChartValues.h"
#include "Components/DisplayLocale.h"
#include "Core/TrendRange.h"
#include "Platform/Calendar.h"
#include "Platform/DateInterval.h"

#include <string>
#include <vector>

namespace larkvale {

/// One period of a trend as one stacked bar per bucket, each bar's pieces in the bucket's
/// value order (the first at the bottom) and the whole bar's top corners rounded. The hour
/// range's amounts are shares of the bar on a fixed 0...1 axis read as percentages; the
/// other ranges' are minutes on a round axis from 0.
struct StackedBarChart {
    static constexpr double barCornerRadius = 4;
    /// Each bar leaves this fraction of its bucket's span empty on either side.
    static constexpr double bucketInset = 0.04;
    static constexpr double height = 180;

    /// In x order.
    std::vector<ChartBucket> buckets{};
    /// What the x axis spans, whatever stretch the buckets cover.
    DateInterval period{};
    TrendRange range = TrendRange::day;
    /// Some of the period's data is still being read.
    bool isLoading = false;

    /// One drawn piece of one bar.
    struct Segment {
        /// The bucket's start in seconds since 1970 as a decimal ("1700000000.0"), "-", the
        /// series key's id: unique per bucket and series.
        std::string id;
        ChartSeriesKey key;
        /// The bucket's span moved in by the inset at both ends.
        Date start;
        Date end;
        /// What is stacked below this piece, and that plus its amount.
        double bottom = 0;
        double top = 0;
        /// The bucket's total: the top of the whole bar.
        double barTop = 0;

        friend bool operator==(const Segment&, const Segment&) = default;
    };

    /// Every bucket's pieces, buckets in order, each bucket's values in order.
    std::vector<Segment> segments() const;

    /// Each series once, by id, in the order it first appears: the legend's order.
    std::vector<ChartSeriesKey> keys() const;

    /// The colour of a legend label: the first key with that label wins; gray for none.
    ColorToken color(const std::string& label) const;

    /// "Loading…" while loading, "No activity in this period" when every bucket totals 0
    /// (or there are none), else nothing.
    std::string emptyOverlay() const;

    /// A y label: in the hour range a whole percentage; otherwise the minutes of the value
    /// rounded half away from zero, or nothing when that is not a finite number within the
    /// range of whole minutes.
    static std::string yAxisText(double value, TrendRange range, const DisplayLocale& locale);

    /// What the canvas draws; x in seconds from the period's start.
    ChartScene scene(const Calendar& calendar, const DisplayLocale& locale) const;

    friend bool operator==(const StackedBarChart&, const StackedBarChart&) = default;
};

/// A minutes axis label: the value rounded half away from zero, or nothing when that is not
/// a finite number within the range of whole minutes.
std::string minutesAxisText(double value, const DisplayLocale& locale);

/// Seconds since 1970 written as a decimal double, whole seconds ending in ".0".
std::string decimalSeconds(Date date);

/// The x axis of a trend chart over `period`, in seconds from its start.
ChartAxis trendXAxis(TrendRange range, const DateInterval& period, const Calendar& calendar,
                     const DisplayLocale& locale);

/// The room a trend chart's y labels keep: the widest minutes label any of them reads, so
/// the mode, purpose and signals charts line up.
std::string trendYLabelRoom(const DisplayLocale& locale);

/// Seconds from `period.start`.
double secondsInto(const DateInterval& period, Date date);

} // namespace larkvale
