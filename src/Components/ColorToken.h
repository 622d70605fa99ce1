#pragma once

#include "Components/Appearance.h"
#include "Components/Color.h"
#include "Components/SystemColor.h"

namespace larkvale {

/// A colour as the components name it, resolved against the theme only when it is drawn,
/// so that a change of appearance or accent repaints with the right value.
struct ColorToken {
    enum class Source {
        /// A named colour of the kit.
        system,
        /// One value in every appearance.
        fixed,
        /// White or any colour with its own value per appearance.
        perAppearance,
        /// `system` moved `fraction` of the way to `other`, both taken in the drawing theme.
        blend,
    };

    Source source = Source::fixed;
    SystemColor system = SystemColor::primary;
    SystemColor other = SystemColor::primary;
    double fraction = 0;
    Color light;
    Color dark;
    double opacity = 1;

    static constexpr ColorToken named(SystemColor color) {
        ColorToken token;
        token.source = Source::system;
        token.system = color;
        return token;
    }

    static constexpr ColorToken fixed(Color color) {
        ColorToken token;
        token.light = color;
        token.dark = color;
        return token;
    }

    static constexpr ColorToken perAppearance(Color light, Color dark) {
        ColorToken token;
        token.source = Source::perAppearance;
        token.light = light;
        token.dark = dark;
        return token;
    }

    static constexpr ColorToken blend(SystemColor base, double fraction, SystemColor other) {
        ColorToken token;
        token.source = Source::blend;
        token.system = base;
        token.other = other;
        token.fraction = fraction;
        return token;
    }

    /// The same token drawn at `value` times its opacity.
    constexpr ColorToken withOpacity(double value) const {
        ColorToken token = *this;
        token.opacity *= value;
        return token;
    }

    /// The colour this token draws in `theme`.
    Color resolve(const Theme& theme) const;

    friend constexpr bool operator==(const ColorToken&, const ColorToken&) = default;
};

} // namespace larkvale
