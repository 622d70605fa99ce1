#pragma once

#include "Algorithm/PurposeWeights.h"
#include "Core/Sample.h"
#include "Platform/Date.h"

#include <optional>

namespace larkvale {

/// What the derivation knows of one minute before classifying it.
struct MinuteInput {
    Date minuteStart;
    /// None for a minute without rows (or with rows of blocked sessions only).
    std::optional<Sample> sample;
    bool isAbsent = false;
    bool isIdle = false;
    PurposeWeights purposeWeights;

    bool operator==(const MinuteInput&) const = default;
};

} // namespace larkvale
