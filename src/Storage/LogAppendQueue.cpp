#include "Storage/LogAppendQueue.h"

#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <utility>

namespace larkvale {

LogAppendQueue::LogAppendQueue(std::function<void()> writeWaiting)
    : writeWaiting_(std::move(writeWaiting)) {}

LogAppendQueue::~LogAppendQueue() {
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool LogAppendQueue::add(Row row) {
    {
        const std::scoped_lock lock(mutex_);
        rows_.push_back(std::move(row));
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                return false;
            }
        }
    }
    wake_.notify_one();
    return true;
}

std::vector<LogAppendQueue::Row> LogAppendQueue::take() {
    std::vector<Row> taken;
    const std::scoped_lock lock(mutex_);
    taken.swap(rows_);
    return taken;
}

void LogAppendQueue::run() {
    // Woken by every append, this thread would otherwise take the core from the appending
    // thread on a busy machine; as a batch thread it waits for its turn instead.
    const sched_param batch{};
    ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &batch);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !rows_.empty(); });
        if (rows_.empty()) {
            return; // stopping, and everything written
        }
        lock.unlock();
        writeWaiting_();
        lock.lock();
    }
}

} // namespace larkvale
