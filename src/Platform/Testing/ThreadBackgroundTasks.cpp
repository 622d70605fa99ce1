#include "Platform/Testing/ThreadBackgroundTasks.h"

#include <algorithm>

namespace larkvale {

ThreadBackgroundTasks::ThreadBackgroundTasks(int threadCount) {
    for (int i = 0; i < std::max(1, threadCount); ++i) {
        threads_.emplace_back([this] { workLoop(); });
    }
}

ThreadBackgroundTasks::~ThreadBackgroundTasks() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workQueued_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void ThreadBackgroundTasks::run(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    workQueued_.notify_one();
}

void ThreadBackgroundTasks::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void ThreadBackgroundTasks::workLoop() noexcept {
    std::unique_lock lock(mutex_);
    for (;;) {
        workQueued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return; // stopping, and everything queued is done
        }
        auto work = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        lock.unlock();
        work();
        // Released before reporting idle, so that a waiting test sees the captures gone.
        work = nullptr;
        lock.lock();
        if (--running_ == 0 && queue_.empty()) {
            idle_.notify_all();
        }
    }
}

} // namespace larkvale
