#pragma once

#include <cmath>

namespace larkvale {

/// A share or fraction held to 0 ... 1 for drawing: at or below 0 counts as 0, above 1 as 1.
/// A value that is not a number (NaN, an infinity from a division by an empty whole)
/// counts as 0, so a broken input draws as nothing rather than as a full bar.
inline double unitShare(double value) {
    if (!std::isfinite(value) || value <= 0) {
        return 0;
    }
    return value > 1 ? 1 : value;
}

/// A weight that adds up with others: negative and non-finite weights count as 0.
inline double nonNegativeWeight(double value) {
    return std::isfinite(value) && value > 0 ? value : 0;
}

} // namespace larkvale
