#pragma once

#include "Components/ChartValues.h"
#include "Components/ColorToken.h"
#include "Components/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// One mark of an axis: where (in the axis's own units) and what it reads. An empty label
/// draws the gridline alone.
struct ChartAxisMark {
    double value = 0;
    std::string label;

    friend bool operator==(const ChartAxisMark&, const ChartAxisMark&) = default;
};

/// Where an x label stands against its mark.
enum class ChartLabelAnchor {
    /// Starting just after the mark: the label reads under the stretch the mark begins
    /// (a day, an hour).
    afterMark,
    /// Centred on the mark, kept inside the plot at the ends.
    centred,
};

/// A linear axis from `lower` to `upper` with its marks.
struct ChartAxis {
    double lower = 0;
    double upper = 1;
    std::vector<ChartAxisMark> marks{};
    /// A short tick under the plot at each mark (x axes).
    bool ticks = false;
    ChartLabelAnchor anchor = ChartLabelAnchor::afterMark;
    /// Room kept for the labels (y axes): they take at least the width of this text, so
    /// that charts shown one under the other have plots of one width whatever they read.
    std::string labelRoom{};

    friend bool operator==(const ChartAxis&, const ChartAxis&) = default;
};

/// How a rectangle's corners are rounded.
enum class ChartCorners { square, all, top };

/// A rectangle mark in axis units, from `x0` to `x1` and from `y0` up to `y1`.
struct ChartRect {
    double x0 = 0;
    double x1 = 0;
    double y0 = 0;
    double y1 = 0;
    ColorToken color;
    double opacity = 1;
    ChartCorners corners = ChartCorners::square;
    /// Points.
    double cornerRadius = 0;
    /// The top of the whole bar this piece belongs to: a piece closer to it than the corner
    /// radius is cut by the whole bar's rounded outline, so the bar stays round as a whole.
    std::optional<double> barTop;

    friend bool operator==(const ChartRect&, const ChartRect&) = default;
};

/// A smooth line through its points (axis units) with a dot at each point.
struct ChartLine {
    std::vector<Point> points{};
    ColorToken color;
    /// Points.
    double width = 2;
    double opacity = 1;
    /// Points; 0 draws no dots.
    double dotDiameter = 0;

    friend bool operator==(const ChartLine&, const ChartLine&) = default;
};

struct ChartLegendEntry {
    std::string label;
    ColorToken color;

    friend bool operator==(const ChartLegendEntry&, const ChartLegendEntry&) = default;
};

/// Everything one chart draws, in axis units, ready for the canvas: the charts compute it
/// from their values, the canvas maps and paints it. Rectangles first, then the lines in
/// order (a later line lies over an earlier one).
struct ChartScene {
    ChartAxis x;
    ChartAxis y;
    std::vector<ChartRect> rects{};
    std::vector<ChartLine> lines{};
    /// Under the plot, leading-aligned; none shows no legend.
    std::vector<ChartLegendEntry> legend{};
    /// Centred over the plot: the loading and empty states.
    std::string overlay;
    /// Points, legend and axes included.
    double height = 180;

    friend bool operator==(const ChartScene&, const ChartScene&) = default;
};

/// The legend of series keys: each label once, in the keys' order, in the colour of the
/// first key with that label.
std::vector<ChartLegendEntry> legendEntries(const std::vector<ChartSeriesKey>& keys);

/// The colour a legend gives `label`: gray for a label it lacks.
ColorToken legendColor(const std::vector<ChartLegendEntry>& legend, const std::string& label);

} // namespace larkvale
