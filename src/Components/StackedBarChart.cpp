#include "Components/StackedBarChart.h"

#include "Components/ChartLayout.h"
#include "Components/TrendAxis.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace larkvale {

namespace {

// Whole minutes a double can become without leaving the 64-bit range.
std::optional<std::int64_t> wholeMinutes(double value) {
    const double rounded = std::round(value);
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(rounded) || rounded < -limit || rounded >= limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(rounded);
}

} // namespace

std::string decimalSeconds(Date date) {
    char buffer[64];
    const double seconds = unixSeconds(date);
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".en") == std::string::npos) {
        text += ".0";
    }
    return text;
}

double secondsInto(const DateInterval& period, Date date) {
    return std::chrono::duration_cast<Seconds>(date - period.start).count();
}

ChartAxis trendXAxis(TrendRange range, const DateInterval& period, const Calendar& calendar,
                     const DisplayLocale& locale) {
    ChartAxis axis;
    axis.lower = 0;
    axis.upper = secondsInto(period, period.end);
    axis.ticks = true;
    axis.anchor = ChartLabelAnchor::afterMark;
    for (const auto& mark : TrendAxis::xMarks(range, period, calendar, locale)) {
        axis.marks.push_back(ChartAxisMark{secondsInto(period, mark.date), mark.label});
    }
    return axis;
}

std::string trendYLabelRoom(const DisplayLocale& locale) {
    // Wider than any minutes label the round axis steps give ("1h 30m", "150h").
    return formatMinutes(10 * 60 + 30, locale);
}

std::vector<StackedBarChart::Segment> StackedBarChart::segments() const {
    std::vector<Segment> result;
    for (const auto& bucket : buckets) {
        const auto inset = std::chrono::duration_cast<Date::duration>(
            Seconds((bucket.end - bucket.start)) * bucketInset);
        const double total = bucket.totalAmount();
        const std::string prefix = decimalSeconds(bucket.start) + "-";
        double running = 0;
        for (const auto& value : bucket.values) {
            const double amount = chartAmount(value.amount);
            result.push_back(Segment{prefix + value.key.id, value.key, bucket.start + inset,
                                     bucket.end - inset, running, running + amount, total});
            running += amount;
        }
    }
    return result;
}

std::vector<ChartSeriesKey> StackedBarChart::keys() const {
    std::vector<ChartSeriesKey> result;
    std::unordered_set<std::string> seen;
    for (const auto& bucket : buckets) {
        for (const auto& value : bucket.values) {
            if (seen.insert(value.key.id).second) {
                result.push_back(value.key);
            }
        }
    }
    return result;
}

ColorToken StackedBarChart::color(const std::string& label) const {
    return legendColor(legendEntries(keys()), label);
}

std::string StackedBarChart::emptyOverlay() const {
    if (isLoading) {
        return "Loading…";
    }
    double total = 0;
    for (const auto& bucket : buckets) {
        total += bucket.totalAmount();
    }
    return total == 0 ? "No activity in this period" : "";
}

std::string minutesAxisText(double value, const DisplayLocale& locale) {
    const auto minutes = wholeMinutes(value);
    return minutes ? formatMinutes(*minutes, locale) : "";
}

std::string StackedBarChart::yAxisText(double value, TrendRange range,
                                       const DisplayLocale& locale) {
    if (range == TrendRange::hour) {
        return std::isfinite(value) ? locale.percent(value) : "";
    }
    return minutesAxisText(value, locale);
}

ChartScene StackedBarChart::scene(const Calendar& calendar, const DisplayLocale& locale) const {
    ChartScene scene;
    scene.height = height;
    scene.x = trendXAxis(range, period, calendar, locale);

    double highest = 0;
    for (const auto& bucket : buckets) {
        highest = std::max(highest, bucket.totalAmount());
    }
    if (range == TrendRange::hour) {
        scene.y = ChartLayout::roundAxis(1, ChartLayout::TickSteps::decimal, 4, 1);
    } else {
        scene.y = ChartLayout::roundAxis(highest, ChartLayout::TickSteps::minutes, 4, 60);
    }
    for (auto& mark : scene.y.marks) {
        mark.label = yAxisText(mark.value, range, locale);
    }
    scene.y.labelRoom = trendYLabelRoom(locale);

    scene.legend = legendEntries(keys());
    for (const auto& segment : segments()) {
        ChartRect rect;
        rect.x0 = secondsInto(period, segment.start);
        rect.x1 = secondsInto(period, segment.end);
        rect.y0 = segment.bottom;
        rect.y1 = segment.top;
        rect.color = legendColor(scene.legend, segment.key.label);
        rect.corners = ChartCorners::top;
        rect.cornerRadius = barCornerRadius;
        rect.barTop = segment.barTop;
        scene.rects.push_back(std::move(rect));
    }
    scene.overlay = emptyOverlay();
    return scene;
}

} // namespace larkvale
