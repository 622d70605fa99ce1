#pragma once

#include "Components/ColorToken.h"
#include "Components/Geometry.h"

#include <array>

namespace larkvale {

/// One soft glow of the aurora backdrop: a circle filled with a radial gradient from its
/// colour through 0.45 of it to clear at the rim.
struct AuroraGlow {
    ColorToken color;
    double diameter = 0;
    Point center;
    /// Its own opacity, inside the backdrop's.
    double opacity = 1;

    friend constexpr bool operator==(const AuroraGlow&, const AuroraGlow&) = default;
};

/// The amber glows at the top of the first-run preview.
namespace AuroraGeometry {

inline constexpr double height = 420;
/// The three glows are drawn together at this opacity (as one layer, not each on its own).
inline constexpr double groupOpacity = 0.3;
/// The gradient's stops from centre to rim, as fractions of the colour's opacity.
inline constexpr std::array<double, 3> stopOpacities = {1, 0.45, 0};

/// The glows for a backdrop `width` points wide, in drawing order. They reach above the
/// top edge and are not clipped to it.
std::array<AuroraGlow, 3> glows(double width);

} // namespace AuroraGeometry

} // namespace larkvale
