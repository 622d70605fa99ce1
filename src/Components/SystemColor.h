#pragma once

#include "Components/Appearance.h"
#include "Components/Color.h"

namespace larkvale {

/// The named colours the components draw with. Each has a light and a dark value (see
/// SystemColor.cpp for the table); `accent` is the desktop's.
enum class SystemColor {
    blue,
    purple,
    teal,
    brown,
    yellow,
    red,
    pink,
    indigo,
    orange,
    cyan,
    mint,
    green,
    gray,
    /// Text and glyphs: the primary foreground.
    primary,
    /// Dimmed text: captions, units, inactive glyphs.
    secondary,
    /// Placeholders and the faintest readable text.
    tertiary,
    /// Barely-there marks: absent minutes, disabled glyphs.
    quaternary,
    /// Hairlines between and around things.
    separator,
    windowBackground,
    /// Behind editable text.
    textBackground,
    /// A faint translucent fill for banners and code blocks.
    tertiaryFill,
    white,
    black,
    /// The desktop's highlight colour.
    accent,
};

/// The value of a named colour in a theme.
Color systemColor(SystemColor color, const Theme& theme);

} // namespace larkvale
