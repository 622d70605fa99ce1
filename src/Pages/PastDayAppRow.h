#pragma once

#include "Components/PurposeFill.h"

#include <string>

namespace larkvale {

/// One of the top applications of the preview's purpose breakdown.
struct PastDayAppRow {
    std::string bundleIdentifier;
    std::string name;
    /// The purpose's label, or "Unclear".
    std::string detail;
    PurposeFill fill = PurposeFill::activity();
    /// The bar's length, 0 to 1, relative to the first row's.
    double fraction = 0;
    std::string duration;

    bool operator==(const PastDayAppRow&) const = default;
};

} // namespace larkvale
