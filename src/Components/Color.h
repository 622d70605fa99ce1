#pragma once

#include <algorithm>

namespace larkvale {

/// An sRGB colour with straight (not premultiplied) alpha, each component 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    /// From 8-bit components, as design tables write them.
    static constexpr Color rgb8(int red, int green, int blue, double alpha = 1) {
        return {red / 255.0, green / 255.0, blue / 255.0, alpha};
    }

    /// The same colour with its alpha multiplied by `opacity`.
    constexpr Color withOpacity(double opacity) const {
        return {red, green, blue, alpha * std::clamp(opacity, 0.0, 1.0)};
    }

    /// This colour moved `fraction` of the way to `other`, alpha included.
    constexpr Color blended(double fraction, const Color& other) const {
        const double f = std::clamp(fraction, 0.0, 1.0);
        return {red + (other.red - red) * f, green + (other.green - green) * f,
                blue + (other.blue - blue) * f, alpha + (other.alpha - alpha) * f};
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace larkvale
