#pragma once

#include "Core/Mode.h"

namespace larkvale {

/// What a minute was, and how intense it was.
struct ModeClassification {
    Mode mode = Mode::absent;
    /// 0 to 1; 0 for every mode but the four input modes.
    double intensity = 0;

    bool operator==(const ModeClassification&) const = default;
};

} // namespace larkvale
