#pragma once

/// The leading reveal's mask: opaque from the leading edge, then a feather fading to clear,
/// the whole (width + feather) × progress wide.
namespace larkvale::RevealGeometry {

/// Width of the soft edge, in points.
inline constexpr double feather = 36;

/// Where the mask ends: the trailing side of the feather.
double maskEnd(double width, double progress);

/// The mask's opacity at `x` from the leading edge: 1 inside the opaque block, falling
/// linearly across the feather, 0 beyond it.
double alpha(double x, double width, double progress);

} // namespace larkvale::RevealGeometry
