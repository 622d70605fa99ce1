#pragma once

#include "Components/TimingCurve.h"
#include "Platform/Date.h"

namespace larkvale {

/// How a change runs: a timing curve over a duration, after a delay.
struct Animation {
    TimingCurve curve = TimingCurve::easeInOut();
    Seconds duration{0.35};
    Seconds delay{0};

    /// The fraction of the change shown `elapsed` after the change was made: 0 during the
    /// delay, then along the curve, 1 from the end on (at once when the duration is 0).
    double progress(Seconds elapsed) const;

    /// When the change has run to its end.
    Seconds total() const { return delay + duration; }

    friend bool operator==(const Animation&, const Animation&) = default;
};

} // namespace larkvale
