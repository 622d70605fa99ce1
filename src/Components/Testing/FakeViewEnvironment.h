#pragma once

#include "Components/ViewEnvironment.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"

namespace larkvale {

namespace detail {

// Constructed before the ViewEnvironment base, which keeps references to them.
struct FakeEnvironmentParts {
    explicit FakeEnvironmentParts(Date start);

    ManualClock wallClock_;
    ManualMainQueue queue_;
    Date start_;
    // Wall-clock jumps, which frame time does not see.
    Date::duration jumped_{0};
    FrameTicker ticker_;
};

} // namespace detail

/// A view environment on virtual time whose values the test sets: advance() moves the
/// clock and fires the frames due meanwhile, so animations and the shimmer sit exactly
/// where a test puts them.
class FakeViewEnvironment final : private detail::FakeEnvironmentParts, public ViewEnvironment {
public:
    /// Starts at `start` on the wall clock (the shimmer's phase counts from it).
    explicit FakeViewEnvironment(EnvironmentValues values = {},
                                 Date start = dateFromUnixSeconds(1'700'000'000));

    void setAppearance(Appearance appearance);
    void setReduceMotion(bool on);
    void setAccent(Color accent);
    void setValues(const EnvironmentValues& values) { update(values); }

    /// Moves virtual time forward, firing each frame on its way.
    void advance(Seconds duration) { queue_.advance(duration); }
    /// Moves the wall clock to `date` without frames (a clock jump: animations stay put).
    void setWallClock(Date date) {
        jumped_ += date - wallClock_.now();
        wallClock_.set(date);
    }

    ManualClock& manualClock() { return wallClock_; }
    ManualMainQueue& mainQueue() { return queue_; }
};

} // namespace larkvale
