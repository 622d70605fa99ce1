#pragma once

#include "Algorithm/DerivationInput.h"
#include "Algorithm/MinuteInput.h"
#include "Core/ContextMetric.h"
#include "Core/DerivedMinute.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <cstddef>
#include <optional>
#include <set>
#include <vector>

namespace larkvale {

/// Derives one day again and again as its rows grow (today, after every minute) and gives
/// exactly what DerivationPipeline::derive gives for the same input and `now`. It keeps the
/// last derivation: minutes whose input and every earlier minute's input are unchanged keep
/// their mode, purpose and signals, and only the meters that can read a changed minute are
/// set again. Preparing the inputs still reads the whole day; classifying, scoring and the
/// meters cost what changed. Not for use by two threads at once.
class IncrementalDerivation {
public:
    std::vector<DerivedMinute> derive(const DerivationInput& input, Date now);

    /// The first minute the last call classified again: the number of minutes when none.
    std::size_t lastChangedAt() const { return lastChangedAt_; }

private:
    std::optional<DateInterval> day_;
    std::set<ContextMetric> disabledMetrics_;
    std::vector<MinuteInput> inputs_;
    std::vector<DerivedMinute> minutes_;
    std::vector<std::optional<double>> outlierScores_;
    std::size_t lastChangedAt_ = 0;
};

} // namespace larkvale
