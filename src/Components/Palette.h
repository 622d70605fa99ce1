#pragma once

#include "Components/ColorToken.h"
#include "Components/PurposeFill.h"
#include "Components/TableRowType.h"
#include "Core/Meter.h"
#include "Core/Mode.h"
#include "Core/Purpose.h"

#include <array>
#include <string>

/// The colour and the display label of everything the interface classifies, and the kit's
/// shared colours. Tokens resolve per appearance when drawn (ColorToken::resolve).
namespace larkvale::Palette {

/// Plain input activity.
inline constexpr ColorToken activity = ColorToken::named(SystemColor::blue);
/// Unclear time: the hatch and the ring of an unclear swatch.
inline constexpr ColorToken unclear = ColorToken::named(SystemColor::gray);
inline constexpr ColorToken video = ColorToken::named(SystemColor::red);
inline constexpr ColorToken night = ColorToken::named(SystemColor::indigo);
/// The brand amber, #F59E0B in every appearance.
inline constexpr ColorToken amber = ColorToken::fixed(Color::rgb8(245, 158, 11));
/// Amber, then orange.
inline constexpr std::array<ColorToken, 2> highlightGradient = {
    amber, ColorToken::named(SystemColor::orange)};
inline constexpr ColorToken cardFill =
    ColorToken::perAppearance(Color{1, 1, 1, 0.6}, Color{1, 1, 1, 0.045});
inline constexpr ColorToken hairline = ColorToken::named(SystemColor::separator);
/// Empty tracks behind bars and the ribbon.
inline constexpr ColorToken track = ColorToken::named(SystemColor::primary).withOpacity(0.055);
/// Loading placeholders.
inline constexpr ColorToken placeholder = ColorToken::named(SystemColor::primary).withOpacity(0.1);
inline constexpr ColorToken shimmerHighlight =
    ColorToken::perAppearance(Color{1, 1, 1, 0.65}, Color{1, 1, 1, 0.14});
inline constexpr ColorToken sheen =
    ColorToken::perAppearance(Color{1, 1, 1, 0.22}, Color{1, 1, 1, 0.1});
/// The locked-in meter: 70 % red, 30 % orange, both taken in the drawing appearance.
inline constexpr ColorToken redOrange =
    ColorToken::blend(SystemColor::red, 0.3, SystemColor::orange);

std::string label(Mode mode);
std::string label(Purpose purpose);
std::string label(Meter meter);
std::string label(TableRowType type);

ColorToken color(Mode mode);
ColorToken color(Purpose purpose);
ColorToken color(Meter meter);
ColorToken color(TableRowType type);
ColorToken color(const PurposeFill& fill);

} // namespace larkvale::Palette
