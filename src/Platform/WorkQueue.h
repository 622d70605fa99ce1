#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace larkvale {

/// Tasks run on threads of its own, in the order posted; with one thread it is a serial
/// queue, whose tasks never overlap.
class WorkQueue {
public:
    explicit WorkQueue(int threadCount = 1);
    /// Finishes the tasks already posted, then joins the threads.
    ~WorkQueue();

    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    /// A task must not let an exception escape; one that does ends the program.
    void post(std::function<void()> task);

    /// Blocks until no task is queued or running. Not from one of the queue's own tasks.
    void waitUntilIdle();

private:
    void workLoop() noexcept;

    std::mutex mutex_;
    std::condition_variable taskPosted_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace larkvale
