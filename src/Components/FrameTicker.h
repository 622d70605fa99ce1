#pragma once

#include "Platform/Date.h"
#include "Platform/MainQueue.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace larkvale {

class FrameSubscription;

/// Display frames for everything that animates. One ticker serves the whole application:
/// every animation in step, and its timer runs only while some animation listens, so a
/// still window costs nothing.
///
/// Frame times are monotonic seconds, so a wall-clock jump never stalls or skips an
/// animation. Main thread only.
class FrameTicker {
public:
    using Frame = std::function<void(Seconds now)>;

    /// `monotonicNow` reads the frame time; frames come from `queue`, every `interval`.
    FrameTicker(MainQueue& queue, std::function<Seconds()> monotonicNow,
                Seconds interval = Seconds(1.0 / 60));
    ~FrameTicker();
    FrameTicker(const FrameTicker&) = delete;
    FrameTicker& operator=(const FrameTicker&) = delete;

    /// Calls `frame` on every frame until the subscription goes away. The first subscription
    /// starts the timer, dropping the last one stops it.
    [[nodiscard]] FrameSubscription subscribe(Frame frame);

    bool isRunning() const;
    std::size_t subscriberCount() const;

    /// The frame time now: where animations starting now count from.
    Seconds now() const;

    /// Seconds on the system's monotonic clock, for the production ticker.
    static Seconds steadyTime();

private:
    friend class FrameSubscription;
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

/// Keeps one frame callback subscribed for as long as it lives. May outlive its ticker.
class [[nodiscard]] FrameSubscription {
public:
    FrameSubscription() = default;
    FrameSubscription(FrameSubscription&& other) noexcept;
    FrameSubscription& operator=(FrameSubscription&& other) noexcept;
    FrameSubscription(const FrameSubscription&) = delete;
    FrameSubscription& operator=(const FrameSubscription&) = delete;
    ~FrameSubscription() { cancel(); }

    void cancel();
    bool isActive() const;

private:
    friend class FrameTicker;
    FrameSubscription(std::weak_ptr<FrameTicker::Shared> shared, std::uint64_t id)
        : shared_(std::move(shared)), id_(id) {}

    std::weak_ptr<FrameTicker::Shared> shared_;
    std::uint64_t id_ = 0;
};

} // namespace larkvale
