#pragma once

#include <compare>
#include <cstdint>

namespace larkvale {

/// Names one registration with a notification center, so that it can be removed again.
/// Tokens of one center are never reused while it lives.
struct ObserverToken {
    std::uint64_t value = 0;

    bool operator==(const ObserverToken&) const = default;
    auto operator<=>(const ObserverToken&) const = default;
};

} // namespace larkvale
