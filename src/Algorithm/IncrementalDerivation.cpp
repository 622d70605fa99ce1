#include "Algorithm/IncrementalDerivation.h"

#include "Algorithm/DerivationPipeline.h"
#include "Algorithm/Weights.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace larkvale {

std::vector<DerivedMinute> IncrementalDerivation::derive(const DerivationInput& input, Date now) {
    auto inputs = DerivationPipeline::minuteInputs(input, now);
    std::size_t changedAt = 0;
    if (day_ == input.day && disabledMetrics_ == input.disabledMetrics) {
        const auto [kept, unused] = std::ranges::mismatch(inputs, inputs_);
        changedAt = static_cast<std::size_t>(std::distance(inputs.begin(), kept));
    }
    // A minute's meters read the minutes up to the deep-in-thought window after it.
    const auto window = static_cast<std::size_t>(Weights::deepInThoughtWindowMinutes);
    const std::size_t metersFrom = changedAt > window ? changedAt - window : 0;
    // Both hold at least `changedAt` entries: the mismatch stops at the shorter list.
    minutes_.erase(minutes_.begin() + static_cast<std::ptrdiff_t>(changedAt), minutes_.end());
    outlierScores_.resize(changedAt);
    DerivationPipeline::deriveOnwards(inputs, input.disabledMetrics, minutes_, outlierScores_);
    DerivationPipeline::applyMeters(minutes_, inputs, metersFrom);
    day_ = input.day;
    disabledMetrics_ = input.disabledMetrics;
    inputs_ = std::move(inputs);
    lastChangedAt_ = changedAt;
    return minutes_;
}

} // namespace larkvale
