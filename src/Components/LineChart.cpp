#include "Components/LineChart.h"

#include "Components/ChartLayout.h"
#include "Components/StackedBarChart.h"

#include <cmath>
#include <numbers>
#include <unordered_set>

namespace larkvale {

namespace {

// A broken domain (not finite, or upside down) draws as 0...1 rather than not at all.
LineChart::ValueRange usable(const LineChart::ValueRange& range) {
    if (!std::isfinite(range.lower) || !std::isfinite(range.upper) || range.upper < range.lower) {
        return {0, 1};
    }
    return range;
}

} // namespace

std::vector<LineChart::Sample> LineChart::samples() const {
    std::vector<Sample> result;
    for (auto line = series.rbegin(); line != series.rend(); ++line) {
        for (const auto& point : line->points) {
            result.push_back(Sample{line->key.id + "-" + decimalSeconds(point.date), line->key,
                                    point.date, point.value});
        }
    }
    return result;
}

std::vector<ChartSeriesKey> LineChart::keys() const {
    std::vector<ChartSeriesKey> result;
    std::unordered_set<std::string> seen;
    for (const auto& line : series) {
        if (seen.insert(line.key.id).second) {
            result.push_back(line.key);
        }
    }
    return result;
}

double LineChart::yStep() const {
    const auto domain = usable(valueRange);
    return std::max(1.0, std::ceil((domain.upper - domain.lower) / maximumYSteps));
}

std::string LineChart::emptyOverlay() const {
    if (isLoading) {
        return "Loading…";
    }
    for (const auto& line : series) {
        for (const auto& point : line.points) {
            if (chartAmount(point.value) != 0) {
                return "";
            }
        }
    }
    return "No activity in this period";
}

double LineChart::dotDiameter() {
    return 2 * std::sqrt(pointSize / std::numbers::pi);
}

ChartScene LineChart::scene(const Calendar& calendar, const DisplayLocale& locale) const {
    ChartScene scene;
    scene.height = height;
    scene.x = trendXAxis(range, period, calendar, locale);
    const auto domain = usable(valueRange);
    scene.y.lower = domain.lower;
    scene.y.upper = domain.upper;
    scene.y.marks = ChartLayout::strideMarks(domain.lower, domain.upper, yStep());
    for (auto& mark : scene.y.marks) {
        mark.label = locale.wholeNumber(mark.value);
    }
    scene.y.labelRoom = trendYLabelRoom(locale);

    scene.legend = legendEntries(keys());
    scene.overlay = emptyOverlay();
    // Under "No activity in this period" a flat line at zero would say the opposite.
    const bool drawsLines = isLoading || scene.overlay.empty();
    // Marks of one series make one line; the first series comes last, on top.
    for (auto line = series.rbegin(); drawsLines && line != series.rend(); ++line) {
        ChartLine drawn;
        drawn.color = legendColor(scene.legend, line->key.label);
        drawn.width = lineWidth;
        drawn.opacity = markOpacity;
        drawn.dotDiameter = dotDiameter();
        for (const auto& point : line->points) {
            drawn.points.push_back(
                Point{secondsInto(period, point.date), chartAmount(point.value)});
        }
        scene.lines.push_back(std::move(drawn));
    }
    return scene;
}

} // namespace larkvale
