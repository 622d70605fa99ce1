#pragma once

#include "Platform/Date.h"

/// The loading shimmer: a soft highlight band sweeping across a placeholder, in step
/// across the whole screen because its phase comes from the clock.
namespace larkvale::ShimmerGeometry {

/// One sweep and its pause, in seconds.
inline constexpr double cycle = 1.6;
inline constexpr double minimumBandWidth = 60;
inline constexpr double bandWidthFraction = 0.45;

/// 1 January 2001, 00:00 UTC: where the phase counts from.
Date referenceDate();

/// Where in its cycle every shimmer is at `now`: 0 up to (not including) 1.
double phase(Date now);

/// The band for content `width` wide at `phase`: its width and its leading edge relative to
/// the content's leading edge. At phase 0 it lies just before the content, and it leaves
/// past the trailing edge at constant speed.
struct Band {
    double width = 0;
    double offset = 0;
};
Band band(double width, double phase);

/// The phase up to which the band still touches the content; after it the sweep pauses.
double visibleUntil(double width);

} // namespace larkvale::ShimmerGeometry
