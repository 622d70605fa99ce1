#pragma once

#include "Platform/Date.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace larkvale {

/// The rows appended to a log and not yet written, and the thread that writes them, so that
/// an append never waits on the disk: a write can stall for as long as the kernel takes to
/// write back a rewrite's pages, and the caller is the main thread. The log takes the rows
/// under its own lock, in order, both on this thread and before any other operation of its,
/// so every read, upload and rewrite sees every row appended before it.
class LogAppendQueue {
public:
    struct Row {
        /// The encoded row with its line feed.
        std::string line;
        Date date;
    };

    /// `writeWaiting` runs on the queue's own thread whenever rows wait: it takes the log's
    /// lock and writes what `take` gives.
    explicit LogAppendQueue(std::function<void()> writeWaiting);
    /// Writes what still waits, then ends the thread.
    ~LogAppendQueue();
    LogAppendQueue(const LogAppendQueue&) = delete;
    LogAppendQueue& operator=(const LogAppendQueue&) = delete;

    /// Queues `row` and wakes the thread, started at the first row. False when no thread
    /// could be started: the row waits, and the caller writes it at once instead.
    bool add(Row row);

    /// Every waiting row, in the order added; the caller holds the log's lock.
    std::vector<Row> take();

private:
    void run();

    const std::function<void()> writeWaiting_;
    // Held only to add or take rows, never while writing.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Row> rows_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace larkvale
