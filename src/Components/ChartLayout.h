#pragma once

#include "Components/ChartScene.h"
#include "Components/Geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The geometry of the chart canvas: round y ticks, where the plot, the axes' labels and
/// the legend go, and how axis units map to points. Pure functions of numbers; the canvas
/// measures the texts and paints.
namespace larkvale::ChartLayout {

/// Points between the plot's trailing edge and the y labels.
inline constexpr double yLabelGap = 6;
/// Points between the canvas's leading edge and the plot: a dot on the plot's leading edge
/// stays whole.
inline constexpr double plotInset = 3;
/// Length of an x tick under the plot.
inline constexpr double tickLength = 4;
/// Points between the ticks and the x labels.
inline constexpr double xLabelGap = 2;
/// Points between an x mark and the label that starts after it.
inline constexpr double labelInset = 3;
/// Smallest space between two x labels; closer ones are thinned out.
inline constexpr double labelSpacing = 8;
/// Points between the x labels and the legend.
inline constexpr double legendGap = 10;
/// A legend entry: swatch, space, text; entries `legendSpacing` apart.
inline constexpr double legendSwatch = 8;
inline constexpr double legendSwatchGap = 5;
inline constexpr double legendSpacing = 14;
inline constexpr double legendRowGap = 4;

/// Steps y ticks may take.
enum class TickSteps {
    /// 1, 2 or 5 times a power of ten.
    decimal,
    /// Minutes: 1, 2, 5, 10, 15 or 30, then 1, 2 or 5 times a power of ten hours, so that
    /// labels read as whole hours.
    minutes,
};

/// An axis from 0 to the first tick at or above `maximum`, with at most `maxIntervals`
/// intervals of a round step; labels left empty. A maximum that is not a positive finite
/// number gives the axis up to `emptyUpper`.
ChartAxis roundAxis(double maximum, TickSteps steps, int maxIntervals, double emptyUpper);

/// Marks at the multiples of `step` from `lower` to `upper`; labels left empty. A step that
/// is not positive, or bounds that are not finite, give none.
std::vector<ChartAxisMark> strideMarks(double lower, double upper, double step);

/// Where a value lands: `lower` at `from`, `upper` at `to`. A zero-length axis maps
/// everything to `from`.
double map(const ChartAxis& axis, double value, double from, double to);

/// What the canvas measured.
struct Metrics {
    double width = 0;
    double height = 0;
    /// Widest y label.
    double yLabelWidth = 0;
    /// One line of axis text.
    double labelHeight = 0;
    /// The legend's rows, gaps included; 0 without a legend.
    double legendHeight = 0;
};

/// Where the parts go, in points from the canvas's top-left corner.
struct Frame {
    Rect plot;
    /// Leading edge of the y labels.
    double yLabelX = 0;
    /// Top of the x labels.
    double xLabelY = 0;
    /// Top of the legend.
    double legendY = 0;

    friend bool operator==(const Frame&, const Frame&) = default;
};

/// The plot fills what the labels and the legend leave: `plotInset` at the leading side,
/// y labels at the trailing side, x ticks and labels under the plot, the legend at the
/// bottom, half a line of room at the top for the highest y label.
Frame frame(const Metrics& metrics);

/// The leading x of each x label, or none for a label left out: every label that would
/// collide keeps its place only when each n-th label fits (the smallest such n), and a
/// label is dropped where it would leave [minX, maxX].
std::vector<std::optional<double>> placeLabels(const std::vector<double>& markX,
                                               const std::vector<double>& widths,
                                               ChartLabelAnchor anchor, double minX, double maxX);

/// Legend entries laid in rows from the leading edge, wrapping when `width` is used up:
/// each entry's top-left corner, and the total height.
struct LegendPlacement {
    std::vector<Point> origins;
    double height = 0;
};
LegendPlacement legend(const std::vector<double>& textWidths, double rowHeight, double width);

/// The outline cutting one piece of a stacked bar, or none when the piece is cut by nothing
/// but its own rectangle. `piece` is the piece's rectangle in points (y down); bottom, top
/// and barTop in y units. A piece within `radius` points of the bar's top is cut by the
/// whole bar's rectangle (from the bar's top down to the value 0) with its top corners
/// rounded, so a top piece thinner than the radius still leaves the bar's corners round.
std::optional<Rect> roundedBarTop(const Rect& piece, double radius, double bottom, double top,
                                  double barTop);

/// A smooth curve through every point, as cubic Bézier pieces (one per pair of
/// neighbours): monotone between neighbours, so it never swings past a point's value.
struct Cubic {
    Point from;
    Point control1;
    Point control2;
    Point to;

    friend bool operator==(const Cubic&, const Cubic&) = default;
};
std::vector<Cubic> smoothCurve(const std::vector<Point>& points);

} // namespace larkvale::ChartLayout
