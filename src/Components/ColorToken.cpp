#include "Components/ColorToken.h"

namespace larkvale {

Color ColorToken::resolve(const Theme& theme) const {
    const bool inDark = theme.appearance == Appearance::dark;
    Color color;
    switch (source) {
    case Source::system:
        color = systemColor(system, theme);
        break;
    case Source::fixed:
        color = light;
        break;
    case Source::perAppearance:
        color = inDark ? dark : light;
        break;
    case Source::blend:
        color = systemColor(system, theme).blended(fraction, systemColor(other, theme));
        break;
    }
    return color.withOpacity(opacity);
}

} // namespace larkvale
