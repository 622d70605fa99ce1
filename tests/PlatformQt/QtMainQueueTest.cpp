// Qt's real event loop in real time; delays are kept to a few milliseconds.
#include "Platform/Qt/QtMainQueue.h"

#include "Support/EventLoop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace larkvale {
namespace {

using namespace std::chrono_literals;

TEST(QtMainQueue, WorkPostedFromAWorkerRunsOnTheMainThreadInOrder) {
    QtMainQueue queue;
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::atomic<bool> workerIsMain = true;

    std::thread worker([&] {
        workerIsMain = queue.isMainThread();
        for (int i = 0; i < 3; ++i) {
            queue.post([&, i] {
                order.push_back(i);
                ranOn.push_back(std::this_thread::get_id());
            });
        }
    });
    worker.join();

    ASSERT_TRUE(processEventsUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, mainThread));
    EXPECT_FALSE(workerIsMain);
    EXPECT_TRUE(queue.isMainThread());
}

TEST(QtMainQueue, PostAfterFiresOnce) {
    QtMainQueue queue;
    int fired = 0;
    auto timer = queue.postAfter(5ms, [&] { ++fired; });
    EXPECT_TRUE(timer.isActive());

    ASSERT_TRUE(processEventsUntil([&] { return fired > 0; }));
    processEventsFor(30ms);

    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isActive());
}

TEST(QtMainQueue, CancelledOrDroppedTimersNeverFire) {
    QtMainQueue queue;
    std::vector<std::string> fired;
    auto cancelled = queue.postAfter(5ms, [&] { fired.push_back("cancelled"); });
    cancelled.cancel();
    {
        auto dropped = queue.postAfter(5ms, [&] { fired.push_back("dropped"); });
    }

    // Two timers due together, each cancelling the other: whichever runs first wins.
    Timer first;
    Timer second;
    first = queue.postAfter(10ms, [&] {
        fired.push_back("pair");
        second.cancel();
    });
    second = queue.postAfter(10ms, [&] {
        fired.push_back("pair");
        first.cancel();
    });

    int repeats = 0;
    Timer repeating;
    repeating = queue.scheduleRepeating(2ms, 0s, [&] {
        if (++repeats == 3) {
            repeating.cancel();
        }
    });

    bool done = false;
    auto marker = queue.postAfter(60ms, [&] { done = true; });
    // A loaded machine may fire the repeating timer late, and only once for the intervals it
    // missed, so the marker alone does not say it has repeated.
    ASSERT_TRUE(processEventsUntil([&] { return done && !repeating.isActive(); }));

    EXPECT_EQ(fired, (std::vector<std::string>{"pair"}));
    EXPECT_EQ(repeats, 3);
    EXPECT_FALSE(repeating.isActive());
}

} // namespace
} // namespace larkvale
