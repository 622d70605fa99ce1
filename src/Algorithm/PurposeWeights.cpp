#include "Algorithm/PurposeWeights.h"

namespace larkvale {

namespace {

std::map<Purpose, std::int64_t> withUnknown(const PurposeEntry& entry) {
    auto weights = entry.percentages();
    weights[Purpose::unknown] = entry.unknownPercentage();
    return weights;
}

} // namespace

PurposeWeights::PurposeWeights(const std::map<Purpose, std::int64_t>& weights,
                               std::int64_t anyWeight, bool isMusic)
    : anyWeight_(anyWeight), isMusic_(isMusic) {
    for (const auto& [purpose, weight] : weights) {
        if (weight >= 1) {
            weights_.emplace(purpose, weight);
        }
    }
}

PurposeWeights::PurposeWeights(const PurposeEntry& entry)
    : PurposeWeights(withUnknown(entry), entry.anyPercentage(), entry.isMusic()) {}

std::int64_t PurposeWeights::weight(Purpose purpose) const {
    const auto found = weights_.find(purpose);
    return found != weights_.end() ? found->second : 0;
}

} // namespace larkvale
