#pragma once

#include "Components/Geometry.h"

#include <vector>

/// The hatch of unclear time: a faint tint under parallel lines rising to the right at 45
/// degrees.
namespace larkvale::HatchGeometry {

inline constexpr double defaultSpacing = 5;
inline constexpr double defaultLineWidth = 1.25;
/// Opacity of the colour in the tint under the lines.
inline constexpr double tintOpacity = 0.14;
/// Opacity of the colour in the lines.
inline constexpr double lineOpacity = 0.5;

/// The lines covering `rect`, each from its lower end at the bottom edge to one rectangle
/// height right and up. Lower ends lie on whole multiples of `spacing` from x = 0, so
/// rectangles with the same bottom edge continue each other's lines. Empty when the
/// rectangle is empty or the spacing is not a positive finite number.
std::vector<LineSegment> segments(const Rect& rect, double spacing, double lineWidth);

/// The x of the lower end of the first line of `rect`: one rectangle height left of it,
/// snapped down to the spacing grid, so lines entering from the left cover the corner.
double firstLineX(const Rect& rect, double spacing);

} // namespace larkvale::HatchGeometry
