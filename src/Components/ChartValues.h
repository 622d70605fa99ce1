#pragma once

#include "Components/ColorToken.h"
#include "Core/TrendBucket.h"
#include "Platform/Date.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace larkvale {

/// One series of a chart: its identity, its legend text and its colour. A chart knows a
/// series only by this key.
struct ChartSeriesKey {
    /// Unique within one chart; two keys with one id are one series.
    std::string id;
    /// The legend's text.
    std::string label;
    ColorToken color;

    /// "mode.typing", labelled and coloured as the palette shows the mode.
    static ChartSeriesKey of(Mode mode);
    /// "purpose.build", labelled and coloured as the palette shows the purpose.
    static ChartSeriesKey of(Purpose purpose);
    /// "meter.lockedIn", labelled and coloured as the palette shows the meter.
    static ChartSeriesKey of(Meter meter);

    friend bool operator==(const ChartSeriesKey&, const ChartSeriesKey&) = default;
};

/// One series' amount in one bucket: whole minutes, or in the hour range the series' share
/// of the bar (0...1).
struct ChartBucketValue {
    ChartSeriesKey key;
    double amount = 0;

    friend bool operator==(const ChartBucketValue&, const ChartBucketValue&) = default;
};

/// One stretch of a stacked bar chart's x axis, its values in stacking order (the first at
/// the bottom).
struct ChartBucket {
    Date start;
    Date end;
    std::vector<ChartBucketValue> values{};

    /// The sum of the amounts; an amount that is not a finite number counts as 0, so one
    /// broken value cannot make the whole bar unmeasurable.
    double totalAmount() const;

    /// The trend bucket's minutes per mode, in declared case order, modes without minutes
    /// left out.
    static ChartBucket byMode(const TrendBucket& bucket);
    /// The same over purposes.
    static ChartBucket byPurpose(const TrendBucket& bucket);

    friend bool operator==(const ChartBucket&, const ChartBucket&) = default;
};

struct ChartLinePoint {
    Date date;
    double value = 0;

    friend bool operator==(const ChartLinePoint&, const ChartLinePoint&) = default;
};

/// One line of a line chart; the points in the order the line passes through them.
struct ChartLineSeries {
    ChartSeriesKey key;
    std::vector<ChartLinePoint> points{};

    const std::string& id() const { return key.id; }

    friend bool operator==(const ChartLineSeries&, const ChartLineSeries&) = default;
};

/// An amount as charts measure it: a value that is not a finite number is 0.
inline double chartAmount(double value) {
    return std::isfinite(value) ? value : 0;
}

namespace detail {
std::size_t hashColor(const ColorToken& color);
std::size_t hashAmount(double amount);
inline std::size_t hashMix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
} // namespace detail

} // namespace larkvale

template <> struct std::hash<larkvale::ChartSeriesKey> {
    std::size_t operator()(const larkvale::ChartSeriesKey& key) const noexcept {
        using larkvale::detail::hashMix;
        return hashMix(
            hashMix(std::hash<std::string>()(key.id), std::hash<std::string>()(key.label)),
            larkvale::detail::hashColor(key.color));
    }
};

template <> struct std::hash<larkvale::ChartBucketValue> {
    std::size_t operator()(const larkvale::ChartBucketValue& value) const noexcept {
        return larkvale::detail::hashMix(std::hash<larkvale::ChartSeriesKey>()(value.key),
                                         larkvale::detail::hashAmount(value.amount));
    }
};

template <> struct std::hash<larkvale::ChartLinePoint> {
    std::size_t operator()(const larkvale::ChartLinePoint& point) const noexcept {
        return larkvale::detail::hashMix(
            std::hash<long long>()(point.date.time_since_epoch().count()),
            larkvale::detail::hashAmount(point.value));
    }
};

template <> struct std::hash<larkvale::ChartLineSeries> {
    std::size_t operator()(const larkvale::ChartLineSeries& series) const noexcept {
        std::size_t seed = std::hash<larkvale::ChartSeriesKey>()(series.key);
        for (const auto& point : series.points) {
            seed = larkvale::detail::hashMix(seed, std::hash<larkvale::ChartLinePoint>()(point));
        }
        return seed;
    }
};
