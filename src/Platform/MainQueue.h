#pragma once

#include "Platform/Date.h"
#include "Platform/Timer.h"

#include <cassert>
#include <functional>

namespace larkvale {

/// The main thread's run loop: where models, collection and the coordinator run, and where
/// background results come back to.
///
/// post() may be called from any thread while the queue exists; everything else is called
/// on the main thread. Posted work runs in the order posted.
class MainQueue {
public:
    virtual ~MainQueue() = default;

    /// Runs `work` on the main thread soon, after the work already posted.
    virtual void post(std::function<void()> work) = 0;

    /// Runs `work` once on the main thread after `delay` (never earlier). A negative delay
    /// counts as zero.
    virtual Timer postAfter(Seconds delay, std::function<void()> work) = 0;

    /// Runs `work` on the main thread every `interval` (which must be positive) until the
    /// timer is cancelled; each firing may be late by up to `tolerance`, which lets the
    /// system batch wake-ups.
    virtual Timer scheduleRepeating(Seconds interval, Seconds tolerance,
                                    std::function<void()> work) = 0;

    virtual bool isMainThread() const = 0;
};

/// Main-thread-only operations begin with this: in debug builds a call from any other thread
/// stops the program there, before it races the main thread.
inline void assertMainThread([[maybe_unused]] const MainQueue& queue) {
    assert(queue.isMainThread() && "a main-thread-only operation was called on another thread");
}

} // namespace larkvale
