#pragma once

#include <optional>

namespace larkvale {

/// Columns that adapt to the width they get: as many as fit at their minimum width (at
/// least one), sharing the width equally, never wider than the maximum when there is one.
struct AdaptiveColumns {
    double minimum = 0;
    std::optional<double> maximum;
    /// Between neighbouring columns.
    double spacing = 0;

    struct Fit {
        int count = 1;
        double width = 0;

        friend bool operator==(const Fit&, const Fit&) = default;
    };

    /// n = max(1, ⌊(W + spacing) / (minimum + spacing)⌋), each (W − (n − 1) spacing) / n
    /// wide, held to the maximum.
    Fit fit(double availableWidth) const;

    /// The leading x of column `index` for a fit.
    double x(const Fit& fit, int index) const { return index * (fit.width + spacing); }

    friend bool operator==(const AdaptiveColumns&, const AdaptiveColumns&) = default;
};

} // namespace larkvale
