#pragma once

#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <atomic>
#include <chrono>
#include <concepts>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

/// What the store contract suites share: how a test gets its store, the dates the rows
/// carry and a way to run writers and a reader at once.
namespace larkvale::contract {

/// Makes the store under test over storage of its own (a fresh temp directory for a file
/// store) that lives as long as the factory. Each `open()` opens a store over that same
/// storage: a file store a new instance, so reopening shows what was really written; an
/// in-memory store may hand out the one instance it holds.
template <class F, class Store>
concept StoreFactory = std::default_initializable<F> && requires(F& factory) {
    { factory.open() } -> std::convertible_to<std::shared_ptr<Store>>;
};

/// Rows are dated in whole seconds from here, since the logs keep no fractions.
inline const Date epoch = dateFromUnixSeconds(1717236000); // 2024-06-01T10:00:00Z

inline Date at(std::int64_t seconds) {
    return epoch + std::chrono::seconds(seconds);
}

/// Wider than any row the suites write.
inline const DateInterval everything{at(-86400), at(864000)};

/// Runs `writers` threads that each call `write(writer, i)` for i in [0, perWriter), while
/// the calling thread repeats `read()` until they are done (at least once after).
inline void readWhileWriting(int writers, int perWriter,
                             const std::function<void(int writer, int index)>& write,
                             const std::function<void()>& read) {
    std::atomic<int> running = writers;
    // All writers start together, so their writes really overlap.
    std::latch start(writers);
    std::vector<std::jthread> threads;
    for (int writer = 0; writer < writers; ++writer) {
        threads.emplace_back([&, writer] {
            start.arrive_and_wait();
            for (int index = 0; index < perWriter; ++index) {
                write(writer, index);
            }
            --running;
        });
    }
    while (running > 0) {
        read();
    }
    threads.clear();
    read();
}

/// Whether each writer's labels (writer * 1000 + index) stand in the order it wrote them,
/// and, when `perWriter` is given, whether all of them are there.
inline ::testing::AssertionResult inWriterOrder(const std::vector<int>& labels, int writers,
                                                std::optional<int> perWriter = std::nullopt) {
    for (int writer = 0; writer < writers; ++writer) {
        int previous = -1;
        int count = 0;
        for (const int label : labels) {
            if (label / 1000 != writer) {
                continue;
            }
            if (label <= previous) {
                return ::testing::AssertionFailure()
                       << "writer " << writer << ": " << label << " after " << previous;
            }
            previous = label;
            ++count;
        }
        if (perWriter && count != *perWriter) {
            return ::testing::AssertionFailure()
                   << "writer " << writer << ": " << count << " rows of " << *perWriter;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace larkvale::contract
