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

/// Several series over one period of a trend as smooth lines with a dot at every point,
/// on a fixed y range; the first series is drawn on top and listed first.
struct LineChart {
    static constexpr double lineWidth = 2;
    /// The dot's area in square points.
    static constexpr double pointSize = 20;
    static constexpr double markOpacity = 0.9;
    static constexpr double height = 180;
    /// The y axis has at most this many steps, none finer than 1.
    static constexpr int maximumYSteps = 5;

    struct ValueRange {
        double lower = 0;
        double upper = 10;

        friend bool operator==(const ValueRange&, const ValueRange&) = default;
    };

    std::vector<ChartLineSeries> series{};
    DateInterval period{};
    TrendRange range = TrendRange::day;
    /// The fixed y domain, both ends included.
    ValueRange valueRange{};
    bool isLoading = false;

    /// One plotted point.
    struct Sample {
        /// The series key's id, "-", the date in seconds since 1970 as a decimal.
        std::string id;
        ChartSeriesKey key;
        Date date;
        double value = 0;

        friend bool operator==(const Sample&, const Sample&) = default;
    };

    /// The last series' points first, the first series' last: drawn over the others.
    std::vector<Sample> samples() const;

    /// The series' keys in their given order, each id once: the legend's order.
    std::vector<ChartSeriesKey> keys() const;

    /// The y axis's step: max(1, ⌈(upper − lower) ÷ 5⌉).
    double yStep() const;

    std::string emptyOverlay() const;

    /// The dot's diameter, from its area.
    static double dotDiameter();

    ChartScene scene(const Calendar& calendar, const DisplayLocale& locale) const;

    friend bool operator==(const LineChart&, const LineChart&) = default;
};

} // namespace larkvale
