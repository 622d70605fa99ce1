#include "Components/AuroraGeometry.h"

#include "Components/Palette.h"

namespace larkvale::AuroraGeometry {

std::array<AuroraGlow, 3> glows(double width) {
    return {{
        {Palette::highlightGradient[0], 560, {0.16 * width, 30}, 1},
        {Palette::highlightGradient[1], 520, {0.86 * width, 0}, 1},
        {Palette::amber, 380, {0.52 * width, 110}, 0.7},
    }};
}

} // namespace larkvale::AuroraGeometry
