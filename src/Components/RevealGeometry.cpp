#include "Components/RevealGeometry.h"

#include <algorithm>

namespace larkvale::RevealGeometry {

double maskEnd(double width, double progress) {
    return (std::max(width, 0.0) + feather) * std::clamp(progress, 0.0, 1.0);
}

double alpha(double x, double width, double progress) {
    return std::clamp((maskEnd(width, progress) - x) / feather, 0.0, 1.0);
}

} // namespace larkvale::RevealGeometry
