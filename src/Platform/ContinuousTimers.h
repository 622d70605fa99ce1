#pragma once

#include "Platform/Date.h"
#include "Platform/Timer.h"

#include <functional>

namespace larkvale {

/// One-shot timers on a clock that keeps counting while the system sleeps. A delay that
/// ends during a suspend fires right after wake, where a main-queue timer (whose clock
/// stops in suspend) would still wait out the rest of it.
///
/// Called on the main thread; the work runs there.
class ContinuousTimers {
public:
    virtual ~ContinuousTimers() = default;

    /// Runs `work` once `delay` has passed (never earlier; a negative delay counts as zero).
    /// Dropping or cancelling the handle stops it, even when it is already due.
    virtual Timer after(Seconds delay, std::function<void()> work) = 0;
};

} // namespace larkvale
