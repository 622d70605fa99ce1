#pragma once

#include "Components/PurposeFill.h"

#include <optional>
#include <string>

namespace larkvale {

/// An application's icon as a desktop entry names it: a name in the desktop's icon theme
/// ("org.gnome.Nautilus", "firefox") or an absolute path to an image.
struct AppIconName {
    std::string name;

    friend bool operator==(const AppIconName&, const AppIconName&) = default;
};

/// One application of an app usage list.
struct AppUsageRow {
    /// `id` defaults to the name; a fraction that is not finite counts as 0.
    AppUsageRow(std::optional<std::string> id, std::optional<AppIconName> icon, std::string name,
                std::optional<std::string> detail, PurposeFill fill, double fraction,
                std::string duration);

    std::string id;
    /// Absent: the placeholder tile.
    std::optional<AppIconName> icon;
    std::string name;
    /// A second, smaller line under the name.
    std::optional<std::string> detail;
    /// How the bar is painted.
    PurposeFill fill;
    /// The bar's length as a fraction of the track, held to 0 ... 1 when drawn.
    double fraction;
    /// Formatted.
    std::string duration;

    friend bool operator==(const AppUsageRow&, const AppUsageRow&) = default;
};

/// One application of an icon grid.
struct AppIconGridItem {
    /// `id` defaults to the name.
    AppIconGridItem(std::optional<std::string> id, std::optional<AppIconName> icon,
                    std::string name);

    std::string id;
    std::optional<AppIconName> icon;
    std::string name;

    friend bool operator==(const AppIconGridItem&, const AppIconGridItem&) = default;
};

/// Sizes and timing of the app usage list and the icon grid.
namespace AppUsageGeometry {

inline constexpr double iconSize = 28;
inline constexpr double nameWidth = 132;
inline constexpr double durationWidth = 64;
inline constexpr double barHeight = 8;
inline constexpr double gridIconSize = 44;

/// The filled part of a track `trackWidth` wide: the fraction of it, never shorter than a
/// round dot of the bar's height.
double barWidth(double trackWidth, double fraction);

/// The bars grow in one after another: row `index` starts 0.15 s + 60 ms per row after the
/// list appears, each over 0.9 s.
double revealDelay(int index);
inline constexpr double revealDuration = 0.9;

/// A missing icon's tile: inset from the square, corners and symbol relative to its side.
inline constexpr double placeholderInset = 0.08;
inline constexpr double placeholderCornerRadius = 0.22;
inline constexpr double placeholderSymbol = 0.45;

} // namespace AppUsageGeometry

} // namespace larkvale
