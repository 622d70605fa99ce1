#pragma once

/// The rounded square in the brand gradient that carries a white symbol.
namespace larkvale::IconBadgeGeometry {

inline constexpr double defaultSize = 40;
/// The size of the badge beside a badged note.
inline constexpr double noteBadgeSize = 32;

constexpr double cornerRadius(double size) {
    return 0.28 * size;
}
constexpr double symbolPoints(double size) {
    return 0.48 * size;
}

/// The orange shadow under the badge.
inline constexpr double shadowOpacity = 0.25;
inline constexpr double shadowRadius = 8;
inline constexpr double shadowOffsetY = 3;

} // namespace larkvale::IconBadgeGeometry
