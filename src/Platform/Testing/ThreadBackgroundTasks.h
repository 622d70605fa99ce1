#pragma once

#include "Platform/BackgroundTasks.h"
#include "Platform/WorkQueue.h"

namespace larkvale {

/// Background work on a few real threads, for tests of what crosses threads.
class ThreadBackgroundTasks final : public BackgroundTasks {
public:
    explicit ThreadBackgroundTasks(int threadCount = 2) : queue_(threadCount) {}

    /// Finishes the work already queued, then joins the threads.
    ~ThreadBackgroundTasks() override = default;

    void run(std::function<void()> work) override { queue_.post(std::move(work)); }

    /// Blocks until no work is queued or running.
    void waitUntilIdle() { queue_.waitUntilIdle(); }

private:
    WorkQueue queue_;
};

} // namespace larkvale
