#pragma once

#include <memory>

namespace larkvale {

/// Owns one timer scheduled on a MainQueue: destroying it cancels the timer, so a timer
/// never fires into an owner that is gone. Move-only; used on the main thread.
///
/// The handle may outlive its queue; it then simply reports the timer inactive.
class [[nodiscard]] Timer {
public:
    /// What a MainQueue keeps of one scheduled timer; the queue owns it, the handle only
    /// observes it.
    class Control {
    public:
        virtual ~Control() = default;
        virtual void cancel() = 0;
        virtual bool isActive() const = 0;
    };

    Timer() = default;
    explicit Timer(std::weak_ptr<Control> control) : control_(std::move(control)) {}
    Timer(Timer&& other) noexcept = default;
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() { cancel(); }

    /// Stops the timer; it does not fire afterwards, not even when already due.
    void cancel();

    /// True until a one-shot timer fires or any timer is cancelled.
    bool isActive() const;

private:
    std::weak_ptr<Control> control_;
};

} // namespace larkvale
