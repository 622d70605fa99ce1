#pragma once

#include "Platform/BackgroundTasks.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace larkvale {

/// Background work on a few real threads, for tests of what crosses threads.
class ThreadBackgroundTasks final : public BackgroundTasks {
public:
    explicit ThreadBackgroundTasks(int threadCount = 2);
    /// Finishes the work already queued, then joins the threads.
    ~ThreadBackgroundTasks() override;

    ThreadBackgroundTasks(const ThreadBackgroundTasks&) = delete;
    ThreadBackgroundTasks& operator=(const ThreadBackgroundTasks&) = delete;

    void run(std::function<void()> work) override;

    /// Blocks until no work is queued or running.
    void waitUntilIdle();

private:
    void workLoop() noexcept;

    std::mutex mutex_;
    std::condition_variable workQueued_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace larkvale
