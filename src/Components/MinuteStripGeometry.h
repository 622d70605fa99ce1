#pragma once

#include "Components/Geometry.h"
#include "Components/MinuteActivity.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// The minute activity strip: a tiny bar chart, one bar per minute, each a faint track with
/// a fill rising from the bottom by the minute's input share.
namespace larkvale::MinuteStripGeometry {

inline constexpr double height = 12;
inline constexpr double maxWidth = 120;
/// Bar width while the strip is below its maximum width.
inline constexpr double maxBarWidth = 5;
inline constexpr double barSpacing = 1;
/// Below this width per minute the bars touch.
inline constexpr double minimumSpacedBarWidth = 2;
/// A minute with any input shows at least this sliver.
inline constexpr double minimumFillHeight = 1;

/// The strip's width for `count` minutes: 6 points a minute up to 20, then 120.
double width(std::size_t count);

struct Bar {
    Rect track;
    /// Absent when the minute had no input.
    std::optional<Rect> fill;

    friend bool operator==(const Bar&, const Bar&) = default;
};

/// The bars of `minutes` across a strip `stripWidth` × `stripHeight`, left to right.
std::vector<Bar> bars(const std::vector<MinuteActivity>& minutes, double stripWidth,
                      double stripHeight = height);

/// What assistive technologies read for a strip of `count` minutes.
std::string accessibilityLabel(std::size_t count);

} // namespace larkvale::MinuteStripGeometry
