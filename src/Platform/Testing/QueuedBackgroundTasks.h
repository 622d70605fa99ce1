#pragma once

#include "Platform/BackgroundTasks.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace larkvale {

/// Background work that waits until the test runs it, so a test decides exactly what happens
/// before and after a background read.
class QueuedBackgroundTasks final : public BackgroundTasks {
public:
    void run(std::function<void()> work) override { queued_.push_back(std::move(work)); }

    /// Runs the oldest queued work on the calling thread; false when none is queued.
    bool runNext() {
        if (queued_.empty()) {
            return false;
        }
        auto work = std::move(queued_.front());
        queued_.pop_front();
        work();
        return true;
    }

    void runAll() {
        while (runNext()) {
        }
    }

    std::size_t queuedCount() const { return queued_.size(); }

private:
    std::deque<std::function<void()>> queued_;
};

} // namespace larkvale
