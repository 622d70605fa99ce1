#include "Components/Contrast.h"

#include <algorithm>
#include <cmath>

namespace larkvale::Contrast {

namespace {

double luminance(const Color& color) {
    auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

} // namespace

double ratio(const Color& a, const Color& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

Color legible(const Color& ink, const Color& surface, double minimum) {
    const Color target =
        luminance(surface) > 0.18 ? Color{0, 0, 0, ink.alpha} : Color{1, 1, 1, ink.alpha};
    Color moved = ink;
    for (int step = 1; step <= 20 && ratio(moved, surface) < minimum; ++step) {
        moved = ink.blended(step * 0.05, target);
    }
    return moved;
}

Color hardestSurface(Appearance appearance) {
    return appearance == Appearance::dark ? Color::rgb8(74, 74, 78) : Color::rgb8(228, 228, 232);
}

Color legibleText(const Color& ink, Appearance appearance) {
    return legible(ink, hardestSurface(appearance));
}

ColorToken legibleToken(SystemColor color) {
    auto in = [color](Appearance appearance) {
        return legibleText(systemColor(color, Theme{appearance}), appearance);
    };
    return ColorToken::perAppearance(in(Appearance::light), in(Appearance::dark));
}

} // namespace larkvale::Contrast
