#include "Components/AnimatedValue.h"

#include <utility>

namespace larkvale {

AnimatedValue::AnimatedValue(const ViewEnvironment& environment, MotionKind kind,
                             std::function<void()> onFrame, double initial)
    : environment_(environment), kind_(kind), onFrame_(std::move(onFrame)), from_(initial),
      to_(initial) {}

void AnimatedValue::jump(double value) {
    frames_.cancel();
    from_ = value;
    to_ = value;
    if (onFrame_) {
        onFrame_();
    }
}

void AnimatedValue::animate(double target, const Animation& animation) {
    if (!animates(kind_, environment_.reduceMotion())) {
        jump(target);
        return;
    }
    from_ = value();
    to_ = target;
    animation_ = animation;
    start_ = environment_.frames().now();
    if (!frames_.isActive()) {
        frames_ = environment_.frames().subscribe([this](Seconds now) { frame(now); });
    }
}

double AnimatedValue::value() const {
    if (!frames_.isActive()) {
        return to_;
    }
    const double p = animation_.progress(environment_.frames().now() - start_);
    return from_ + (to_ - from_) * p;
}

void AnimatedValue::frame(Seconds now) {
    if (now - start_ >= animation_.total()) {
        // Ended before the last repaint, so that it draws the target exactly.
        frames_.cancel();
        from_ = to_;
    }
    if (onFrame_) {
        onFrame_();
    }
}

} // namespace larkvale
