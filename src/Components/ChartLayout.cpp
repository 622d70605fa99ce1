#include "Components/ChartLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace larkvale::ChartLayout {

namespace {

// Floating division can land a hair above a whole number of steps.
constexpr double slack = 1e-9;
// A stride over a broken range stops here.
constexpr std::size_t maximumMarks = 1000;

// The smallest 1, 2 or 5 times a power of ten at or above `raw` (> 0, finite).
double decimalStep(double raw) {
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double multiple : {1.0, 2.0, 5.0, 10.0}) {
        if (multiple * power >= raw * (1 - slack)) {
            return multiple * power;
        }
    }
    return 10 * power;
}

double minuteStep(double raw) {
    for (const double minutes : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0}) {
        if (minutes >= raw * (1 - slack)) {
            return minutes;
        }
    }
    return 60 * decimalStep(std::max(1.0, raw / 60));
}

// The y slope at each point of a monotone curve (the d3 "monotoneX" rule): zero at a local
// extreme, otherwise bounded so the curve cannot overshoot its neighbours.
double interiorSlope(double h0, double h1, double s0, double s1) {
    if (!(h0 > 0) || !(h1 > 0) || s0 * s1 <= 0) {
        return 0;
    }
    const double p = (s0 * h1 + s1 * h0) / (h0 + h1);
    const double sign = s0 > 0 ? 1 : -1;
    return sign * std::min({std::abs(s0), std::abs(s1), 0.5 * std::abs(p)}) * 2;
}

} // namespace

ChartAxis roundAxis(double maximum, TickSteps steps, int maxIntervals, double emptyUpper) {
    const int intervals = std::max(1, maxIntervals);
    const double top =
        std::isfinite(maximum) && maximum > 0 ? maximum : std::max(emptyUpper, slack);
    const double raw = top / intervals;
    const double step = steps == TickSteps::decimal ? decimalStep(raw) : minuteStep(raw);
    ChartAxis axis;
    const double count = std::max(1.0, std::ceil(top / step - slack));
    axis.lower = 0;
    axis.upper = count * step;
    axis.marks = strideMarks(0, axis.upper, step);
    return axis;
}

std::vector<ChartAxisMark> strideMarks(double lower, double upper, double step) {
    std::vector<ChartAxisMark> marks;
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(lower) || !std::isfinite(upper)) {
        return marks;
    }
    const double first = std::ceil(lower / step - slack);
    const double last = std::floor(upper / step + slack);
    for (double k = first; k <= last && marks.size() < maximumMarks; ++k) {
        // Zero, not negative zero, at the origin.
        marks.push_back(ChartAxisMark{k == 0 ? 0.0 : k * step, {}});
    }
    return marks;
}

double map(const ChartAxis& axis, double value, double from, double to) {
    const double span = axis.upper - axis.lower;
    if (!(std::abs(span) > 0) || !std::isfinite(span)) {
        return from;
    }
    return from + (value - axis.lower) / span * (to - from);
}

Frame frame(const Metrics& metrics) {
    Frame result;
    const double top = metrics.labelHeight / 2;
    double bottom = tickLength + xLabelGap + metrics.labelHeight;
    if (metrics.legendHeight > 0) {
        bottom += legendGap + metrics.legendHeight;
    }
    result.plot = Rect{plotInset, top,
                       std::max(0.0, metrics.width - plotInset - yLabelGap - metrics.yLabelWidth),
                       std::max(0.0, metrics.height - top - bottom)};
    result.yLabelX = result.plot.maxX() + yLabelGap;
    result.xLabelY = result.plot.maxY() + tickLength + xLabelGap;
    result.legendY = result.xLabelY + metrics.labelHeight + legendGap;
    return result;
}

std::vector<std::optional<double>> placeLabels(const std::vector<double>& markX,
                                               const std::vector<double>& widths,
                                               ChartLabelAnchor anchor, double minX, double maxX) {
    const std::size_t count = std::min(markX.size(), widths.size());
    std::vector<std::optional<double>> wanted(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!(widths[i] > 0)) {
            continue;
        }
        double left = anchor == ChartLabelAnchor::afterMark ? markX[i] + labelInset
                                                            : markX[i] - widths[i] / 2;
        if (anchor == ChartLabelAnchor::centred) {
            left = std::max(minX, std::min(left, maxX - widths[i]));
        }
        if (left >= minX - slack && left + widths[i] <= maxX + slack) {
            wanted[i] = left;
        }
    }
    for (std::size_t every = 1; every <= std::max<std::size_t>(count, 1); ++every) {
        std::vector<std::optional<double>> placed(count);
        double end = -INFINITY;
        bool fits = true;
        for (std::size_t i = 0; i < count && fits; i += every) {
            if (!wanted[i]) {
                continue;
            }
            fits = *wanted[i] >= end + labelSpacing;
            placed[i] = wanted[i];
            end = *wanted[i] + widths[i];
        }
        if (fits) {
            return placed;
        }
    }
    return std::vector<std::optional<double>>(count);
}

LegendPlacement legend(const std::vector<double>& textWidths, double rowHeight, double width) {
    LegendPlacement placement;
    double x = 0;
    int row = 0;
    for (const double textWidth : textWidths) {
        const double entry = legendSwatch + legendSwatchGap + std::max(0.0, textWidth);
        if (x > 0 && x + entry > width) {
            x = 0;
            ++row;
        }
        placement.origins.push_back(Point{x, row * (rowHeight + legendRowGap)});
        x += entry + legendSpacing;
    }
    if (!textWidths.empty()) {
        placement.height = (row + 1) * rowHeight + row * legendRowGap;
    }
    return placement;
}

std::optional<Rect> roundedBarTop(const Rect& piece, double radius, double bottom, double top,
                                  double barTop) {
    const double span = top - bottom;
    if (!(span > 0) || !std::isfinite(span)) {
        return std::nullopt;
    }
    const double scale = piece.height / span;
    const double above = (barTop - top) * scale;
    if (!std::isfinite(above) || radius <= above) {
        return std::nullopt;
    }
    return Rect{piece.x, piece.y - above, piece.width, scale * barTop};
}

std::vector<Cubic> smoothCurve(const std::vector<Point>& points) {
    std::vector<Cubic> curve;
    const std::size_t n = points.size();
    if (n < 2) {
        return curve;
    }
    std::vector<double> h(n - 1);
    std::vector<double> s(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        h[i] = points[i + 1].x - points[i].x;
        s[i] = h[i] > 0 ? (points[i + 1].y - points[i].y) / h[i] : 0;
    }
    std::vector<double> m(n);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        m[i] = interiorSlope(h[i - 1], h[i], s[i - 1], s[i]);
    }
    // The ends lean toward the neighbouring chord, as a parabola through it would.
    m[0] = n == 2 ? s[0] : (3 * s[0] - m[1]) / 2;
    m[n - 1] = n == 2 ? s[n - 2] : (3 * s[n - 2] - m[n - 2]) / 2;
    if (n > 2) {
        if (m[0] * s[0] <= 0) {
            m[0] = 0;
        }
        if (m[n - 1] * s[n - 2] <= 0) {
            m[n - 1] = 0;
        }
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point a = points[i];
        const Point b = points[i + 1];
        const double third = h[i] > 0 ? h[i] / 3 : 0;
        if (third > 0) {
            curve.push_back(Cubic{a, Point{a.x + third, a.y + m[i] * third},
                                  Point{b.x - third, b.y - m[i + 1] * third}, b});
        } else {
            // Not moving forward: a straight piece, which still passes through both points.
            curve.push_back(Cubic{a, Point{a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3},
                                  Point{b.x - (b.x - a.x) / 3, b.y - (b.y - a.y) / 3}, b});
        }
    }
    return curve;
}

} // namespace larkvale::ChartLayout
