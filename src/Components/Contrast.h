#pragma once

#include "Components/Appearance.h"
#include "Components/Color.h"
#include "Components/ColorToken.h"

/// How far apart two colours read, as readers of small text need them.
namespace larkvale::Contrast {

/// What body text needs against its background.
inline constexpr double bodyText = 4.5;

/// The contrast ratio of two opaque colours (1 to 21), from their relative luminance.
double ratio(const Color& a, const Color& b);

/// `ink` moved toward black on a light surface, or toward white on a dark one, just far
/// enough to stand out from `surface` by `minimum`; unchanged when it already does. The
/// hue stays recognisable: links stay blue and warnings orange.
Color legible(const Color& ink, const Color& surface, double minimum = bodyText);

/// The surface of `appearance` where the kit's coloured text reads worst (a grey control
/// in light, a raised control in dark): ink legible there is legible on the others too.
Color hardestSurface(Appearance appearance);

/// `ink` made legible on every surface of `appearance` that shows text.
Color legibleText(const Color& ink, Appearance appearance);

/// The named colour as text: legible in each appearance.
ColorToken legibleToken(SystemColor color);

} // namespace larkvale::Contrast
