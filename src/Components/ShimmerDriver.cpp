#include "Components/ShimmerDriver.h"

#include "Components/Motion.h"
#include "Components/ShimmerGeometry.h"

#include <utility>

namespace larkvale {

ShimmerDriver::ShimmerDriver(const ViewEnvironment& environment, std::function<void()> repaint,
                             bool active)
    : environment_(environment), repaint_(std::move(repaint)), active_(active),
      environmentChange_(
          environment.changed().connect([this](const EnvironmentValues&) { refresh(); })) {
    refresh();
}

void ShimmerDriver::setActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    refresh();
    if (repaint_) {
        repaint_();
    }
}

bool ShimmerDriver::isShowing() const {
    return active_ && animates(MotionKind::shimmer, environment_.reduceMotion());
}

double ShimmerDriver::phase() const {
    return ShimmerGeometry::phase(environment_.clock().now());
}

void ShimmerDriver::refresh() {
    if (!isShowing()) {
        frames_.cancel();
        return;
    }
    if (!frames_.isActive()) {
        frames_ = environment_.frames().subscribe([this](Seconds) {
            if (repaint_) {
                repaint_();
            }
        });
    }
}

} // namespace larkvale
