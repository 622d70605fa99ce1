#pragma once

#include "Components/ColorToken.h"

#include <optional>

namespace larkvale {

/// The desktop's scale of text sizes. Sizes are in points for a desktop whose default font
/// is 13 points; views scale them by the desktop's actual default size, so the user's text
/// size setting carries over.
enum class FontRole {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2,
};

enum class FontWeight { regular = 400, medium = 500, semibold = 600, bold = 700 };

enum class FontDesign { standard, rounded, monospaced };

/// How a text is set. Named styles below; components needing a font the named ones lack
/// build it from a role or a fixed size with the modifiers.
struct TextStyle {
    FontRole role = FontRole::body;
    /// Points; when set, the role gives no size (a fixed size still scales with the desktop).
    std::optional<double> fixedSize;
    /// When unset, the role's own weight.
    std::optional<FontWeight> weight;
    /// Extra letter spacing, in points.
    double tracking = 0;
    /// When unset, the text takes its surroundings' colour.
    std::optional<ColorToken> color;
    /// Every digit as wide as every other, so changing numbers do not shift.
    bool tabularDigits = false;
    FontDesign design = FontDesign::standard;

    static constexpr TextStyle font(FontRole role) {
        TextStyle style;
        style.role = role;
        return style;
    }
    static constexpr TextStyle system(double points) {
        TextStyle style;
        style.fixedSize = points;
        return style;
    }

    constexpr TextStyle weighted(FontWeight value) const {
        TextStyle style = *this;
        style.weight = value;
        return style;
    }
    constexpr TextStyle colored(ColorToken value) const {
        TextStyle style = *this;
        style.color = value;
        return style;
    }
    constexpr TextStyle tracked(double points) const {
        TextStyle style = *this;
        style.tracking = points;
        return style;
    }
    constexpr TextStyle tabular() const {
        TextStyle style = *this;
        style.tabularDigits = true;
        return style;
    }
    constexpr TextStyle designed(FontDesign value) const {
        TextStyle style = *this;
        style.design = value;
        return style;
    }

    /// The size in points on a desktop whose default font is 13 points.
    double points() const;
    FontWeight resolvedWeight() const;

    friend constexpr bool operator==(const TextStyle&, const TextStyle&) = default;
};

/// The size of a role, in points on a desktop whose default font is 13 points.
double rolePoints(FontRole role);
/// The weight a role has unless a style sets one.
FontWeight roleWeight(FontRole role);

/// What body text is on the scale: the desktop's default font size maps to this.
inline constexpr double referencePoints = 13;

/// The named text styles every component text takes.
namespace TextStyles {

inline constexpr ColorToken secondary = ColorToken::named(SystemColor::secondary);

inline constexpr TextStyle pageTitle =
    TextStyle::font(FontRole::title).weighted(FontWeight::semibold);
inline constexpr TextStyle sectionTitle = TextStyle::font(FontRole::headline);
inline constexpr TextStyle body = TextStyle::font(FontRole::callout);
inline constexpr TextStyle caption = TextStyle::font(FontRole::caption);
inline constexpr TextStyle secondaryCaption = caption.colored(secondary);
inline constexpr TextStyle timestamp = secondaryCaption.tabular();
inline constexpr TextStyle eyebrow = TextStyle::font(FontRole::caption)
                                         .weighted(FontWeight::semibold)
                                         .tracked(1.2)
                                         .colored(secondary);
inline constexpr TextStyle heroTitle =
    TextStyle::system(30).weighted(FontWeight::bold).designed(FontDesign::rounded);
inline constexpr TextStyle heroSubtitle = TextStyle::font(FontRole::title3).colored(secondary);
inline constexpr TextStyle headlineNumber =
    TextStyle::system(52).weighted(FontWeight::bold).designed(FontDesign::rounded).tabular();
inline constexpr TextStyle tileValue = TextStyle::font(FontRole::title2)
                                           .weighted(FontWeight::semibold)
                                           .designed(FontDesign::rounded)
                                           .tabular();

} // namespace TextStyles

} // namespace larkvale
