#pragma once

#include "Components/AnimatedValue.h"
#include "Components/TimingCurve.h"

namespace larkvale {

/// The state of a leading reveal: the fraction of a view uncovered from its leading edge.
///
/// Hidden while pending; the reveal starts when the view appears not pending, or when
/// pending turns false later. The pending value it is made with is never a change; turning
/// pending on hides at once. A reveal runs from 0 over `duration` after `delay` on a curve with a
/// fast start and a long settle, and is immediate under Reduce Motion.
class LeadingReveal {
public:
    static constexpr TimingCurve curve{0.22, 1, 0.36, 1};

    LeadingReveal(const ViewEnvironment& environment, std::function<void()> onFrame,
                  bool pending = false, Seconds duration = Seconds(0.9),
                  Seconds delay = Seconds(0));

    /// The view came on screen; later calls do nothing.
    void appear();
    void setPending(bool pending);
    bool isPending() const { return pending_; }
    bool hasAppeared() const { return appeared_; }

    /// Starts the reveal from nothing (again, when one is running).
    void reveal();

    void setTiming(Seconds duration, Seconds delay);

    /// 0 shows nothing, 1 shows everything.
    double progress() const { return progress_.value(); }
    bool isAnimating() const { return progress_.isAnimating(); }

private:
    AnimatedValue progress_;
    Seconds duration_;
    Seconds delay_;
    bool pending_ = false;
    bool appeared_ = false;
};

} // namespace larkvale
