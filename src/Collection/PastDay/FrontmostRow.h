#pragma once

#include "Platform/Date.h"

#include <string>

namespace larkvale {

/// One moment at which the unified log saw an application come to the front.
struct FrontmostRow {
    Date date;
    /// Never empty.
    std::string bundleIdentifier;

    bool operator==(const FrontmostRow&) const = default;
};

} // namespace larkvale
