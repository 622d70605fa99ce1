#pragma once

#include "Core/Purpose.h"
#include "Core/PurposeEntry.h"

#include <cstdint>
#include <map>

namespace larkvale {

/// The purpose weights of one minute or one application: a weight per purpose ("unknown"
/// included), the weight that fits any purpose, and whether they come from a music player.
class PurposeWeights {
public:
    /// Keeps only weights of 1 or more.
    PurposeWeights(const std::map<Purpose, std::int64_t>& weights, std::int64_t anyWeight,
                   bool isMusic);
    /// The entry's percentages plus "unknown" with its unknown percentage.
    explicit PurposeWeights(const PurposeEntry& entry);

    /// Ordered by declared purpose order; every value is 1 or more.
    const std::map<Purpose, std::int64_t>& weights() const { return weights_; }
    std::int64_t anyWeight() const { return anyWeight_; }
    bool isMusic() const { return isMusic_; }

    /// The weight of `purpose`, 0 when it has none.
    std::int64_t weight(Purpose purpose) const;

    bool operator==(const PurposeWeights&) const = default;

private:
    std::map<Purpose, std::int64_t> weights_;
    std::int64_t anyWeight_;
    bool isMusic_;
};

} // namespace larkvale
