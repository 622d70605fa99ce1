#include "Components/LeadingReveal.h"

#include <utility>

namespace larkvale {

LeadingReveal::LeadingReveal(const ViewEnvironment& environment, std::function<void()> onFrame,
                             bool pending, Seconds duration, Seconds delay)
    : progress_(environment, MotionKind::reveal, std::move(onFrame), 0), duration_(duration),
      delay_(delay), pending_(pending) {}

void LeadingReveal::appear() {
    if (appeared_) {
        return;
    }
    appeared_ = true;
    if (!pending_) {
        reveal();
    }
}

void LeadingReveal::setPending(bool pending) {
    if (pending == pending_) {
        return;
    }
    pending_ = pending;
    if (!appeared_) {
        return;
    }
    if (pending) {
        progress_.jump(0);
    } else {
        reveal();
    }
}

void LeadingReveal::reveal() {
    progress_.jump(0);
    progress_.animate(1, Animation{curve, duration_, delay_});
}

void LeadingReveal::setTiming(Seconds duration, Seconds delay) {
    duration_ = duration;
    delay_ = delay;
}

} // namespace larkvale
