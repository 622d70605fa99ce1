#include "Components/AdaptiveColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace larkvale {

AdaptiveColumns::Fit AdaptiveColumns::fit(double availableWidth) const {
    const double width = std::isfinite(availableWidth) ? std::max(0.0, availableWidth) : 0.0;
    Fit result;
    const double step = minimum + spacing;
    if (step > 0) {
        const double fitting = std::floor((width + spacing) / step);
        // A huge width would overflow the column count; no grid shows that many anyway.
        result.count = static_cast<int>(std::clamp(fitting, 1.0, 10'000.0));
    }
    result.width = std::max(0.0, (width - (result.count - 1) * spacing) / result.count);
    if (maximum) {
        result.width = std::min(result.width, *maximum);
    }
    return result;
}

} // namespace larkvale
