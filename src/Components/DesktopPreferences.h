#pragma once

#include "Components/Appearance.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// How the desktop's own settings decide the appearance and Reduce Motion. The desktop
/// environment reads the settings; these rules decide what they mean.
namespace larkvale::DesktopPreferences {

/// The settings portal's namespaces and keys the environment reads.
inline constexpr std::string_view appearanceNamespace = "org.freedesktop.appearance";
inline constexpr std::string_view colorSchemeKey = "color-scheme";
inline constexpr std::string_view gnomeInterfaceNamespace = "org.gnome.desktop.interface";
inline constexpr std::string_view gtkThemeKey = "gtk-theme";
inline constexpr std::string_view enableAnimationsKey = "enable-animations";
inline constexpr std::string_view kdeGlobalsNamespace = "org.kde.kdeglobals.KDE";
inline constexpr std::string_view animationFactorKey = "AnimationDurationFactor";
/// "1" turns Reduce Motion on and "0" off, whatever the desktop says.
inline constexpr std::string_view reduceMotionVariable = "LARKVALE_REDUCE_MOTION";

struct AppearanceSources {
    /// The portal's colour scheme: 1 prefers dark, 2 prefers light, 0 has no preference.
    std::optional<std::uint32_t> colorScheme;
    /// The GTK theme's name, from the desktop settings or GTK_THEME.
    std::optional<std::string> gtkTheme;
    /// The lightness (0 to 1) of the window colour of the toolkit's palette.
    std::optional<double> windowLightness;
};

/// A colour scheme with a preference decides; without one, a theme named dark or a dark
/// window colour makes it dark; otherwise light.
Appearance appearance(const AppearanceSources& sources);

/// Whether a theme name asks for dark ("Adwaita-dark", "Adwaita:dark", "Breeze Dark").
bool isDarkThemeName(std::string_view name);

struct MotionSources {
    /// The value of LARKVALE_REDUCE_MOTION.
    std::optional<std::string> override;
    /// GNOME's "enable-animations".
    std::optional<bool> enableAnimations;
    /// KDE's animation speed factor; 0 turns animations off.
    std::optional<double> animationFactor;
};

/// On when the override says "1", off when it says "0"; otherwise on when the desktop has
/// switched its animations off.
bool reduceMotion(const MotionSources& sources);

} // namespace larkvale::DesktopPreferences
