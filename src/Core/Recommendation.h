#pragma once

#include <string>

namespace larkvale {

/// The texts of one recommendation card, under a stable identifier.
struct Recommendation {
    std::string id;
    std::string title;
    std::string detail;

    bool operator==(const Recommendation&) const = default;
};

} // namespace larkvale
