#pragma once

#include <optional>

namespace larkvale {

/// How economical a minute's input was for its purpose, and how much that matters.
struct Efficiency {
    /// 0 to 1; none when efficiency does not apply to the minute.
    std::optional<double> value;
    /// 1.0 for work purposes, 0.5 for others, 0 when there is no value.
    double relevance = 0;

    bool operator==(const Efficiency&) const = default;
};

} // namespace larkvale
