#pragma once

#include "Components/FrameTicker.h"
#include "Components/ViewEnvironment.h"
#include "Platform/Connection.h"

#include <functional>

namespace larkvale {

/// Runs one view's shimmer: while it is active and Reduce Motion is off it repaints the
/// view on every frame; otherwise it holds no frame subscription at all. The phase comes
/// from the wall clock, so every shimmer on screen is in step.
class ShimmerDriver {
public:
    ShimmerDriver(const ViewEnvironment& environment, std::function<void()> repaint,
                  bool active = true);

    void setActive(bool active);
    bool isActive() const { return active_; }

    /// Whether the band is drawn: active and Reduce Motion off.
    bool isShowing() const;
    /// The band's phase now.
    double phase() const;
    bool isTicking() const { return frames_.isActive(); }

private:
    void refresh();

    const ViewEnvironment& environment_;
    std::function<void()> repaint_;
    bool active_;
    FrameSubscription frames_;
    Connection environmentChange_;
};

} // namespace larkvale
