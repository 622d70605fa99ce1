#include "Platform/WorkQueue.h"

#include <algorithm>

namespace larkvale {

WorkQueue::WorkQueue(int threadCount) {
    for (int i = 0; i < std::max(1, threadCount); ++i) {
        threads_.emplace_back([this] { workLoop(); });
    }
}

WorkQueue::~WorkQueue() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    taskPosted_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void WorkQueue::post(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    taskPosted_.notify_one();
}

void WorkQueue::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
}

void WorkQueue::workLoop() noexcept {
    std::unique_lock lock(mutex_);
    for (;;) {
        taskPosted_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) {
            return; // stopping, and everything posted is done
        }
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        ++running_;
        lock.unlock();
        task();
        // Released before reporting idle, so that a waiting caller sees the captures gone.
        task = nullptr;
        lock.lock();
        if (--running_ == 0 && tasks_.empty()) {
            idle_.notify_all();
        }
    }
}

} // namespace larkvale
