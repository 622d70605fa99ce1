#pragma once

#include "Components/Animation.h"
#include "Components/FrameTicker.h"
#include "Components/Motion.h"
#include "Components/ViewEnvironment.h"

#include <functional>

namespace larkvale {

/// A number a view shows that runs to each new value over the shared frame ticker: a dial's
/// score, a reveal's progress, a cross-fade's opacity.
///
/// It holds a frame subscription only while it runs, calls `onFrame` (the view's repaint)
/// on every frame and once more at the end. A new target while running starts from the
/// value shown at that moment, so nothing jumps. Under Reduce Motion it follows the table
/// of its MotionKind. Main thread only.
class AnimatedValue {
public:
    AnimatedValue(const ViewEnvironment& environment, MotionKind kind,
                  std::function<void()> onFrame, double initial = 0);

    /// Shows `value` at once, ending any run.
    void jump(double value);

    /// Runs from the value shown now to `target`; at once when this kind of motion does not
    /// run under the environment's Reduce Motion setting.
    void animate(double target, const Animation& animation);

    /// The value shown now.
    double value() const;
    /// Where the value is going (the value itself when still).
    double target() const { return to_; }
    bool isAnimating() const { return frames_.isActive(); }

private:
    void frame(Seconds now);

    const ViewEnvironment& environment_;
    MotionKind kind_;
    std::function<void()> onFrame_;
    double from_;
    double to_;
    Seconds start_{0};
    Animation animation_;
    FrameSubscription frames_;
};

} // namespace larkvale
