#include "Platform/Testing/ManualMainQueue.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace larkvale {
namespace {

using namespace std::chrono_literals;

const Date start = dateFromUnixSeconds(1'700'000'000);

double secondsSinceStart(const Clock& clock) {
    return Seconds(clock.now() - start).count();
}

class ManualMainQueueTest : public ::testing::Test {
protected:
    ManualClock clock{start};
    ManualMainQueue queue{clock};
};

TEST_F(ManualMainQueueTest, RepeatingTimersFireInTimeOrderOverAnHour) {
    struct Firing {
        double interval;
        double at;
    };
    std::vector<Firing> firings;
    std::vector<Timer> timers;
    // Scheduled longest first, so that ties must follow scheduling order, not interval.
    for (double interval : {60.0, 15.0, 5.0, 1.0}) {
        timers.push_back(
            queue.scheduleRepeating(Seconds(interval), Seconds(interval / 10), [&, interval] {
                firings.push_back({interval, secondsSinceStart(clock)});
            }));
    }

    queue.advance(3600s);

    std::map<double, int> counts;
    for (std::size_t i = 0; i < firings.size(); ++i) {
        const auto& firing = firings[i];
        ++counts[firing.interval];
        EXPECT_EQ(firing.at, firing.interval * counts[firing.interval]) << "no drift";
        if (i > 0) {
            const auto& before = firings[i - 1];
            EXPECT_TRUE(before.at < firing.at ||
                        (before.at == firing.at && before.interval > firing.interval))
                << "firing " << i;
        }
    }
    EXPECT_EQ(counts, (std::map<double, int>{{1, 3600}, {5, 720}, {15, 240}, {60, 60}}));
    EXPECT_EQ(secondsSinceStart(clock), 3600);
}

TEST_F(ManualMainQueueTest, OneShotFiresOnceAtItsDueInstant) {
    std::vector<double> firedAt;
    auto timer = queue.postAfter(0.3s, [&] { firedAt.push_back(secondsSinceStart(clock)); });
    EXPECT_TRUE(timer.isActive());

    // Three steps of 0.1 s reach 0.3 s exactly.
    for (int i = 0; i < 3; ++i) {
        queue.advance(0.1s);
    }
    queue.advance(10s);

    EXPECT_EQ(firedAt, (std::vector<double>{0.3}));
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(queue.activeTimerCount(), 0u);
}

TEST_F(ManualMainQueueTest, TimersScheduledByCallbacksFireWithinTheSameAdvance) {
    std::vector<double> firedAt;
    std::vector<Timer> timers;
    std::function<void()> chain = [&] {
        firedAt.push_back(secondsSinceStart(clock));
        timers.push_back(queue.postAfter(1s, chain));
    };
    timers.push_back(queue.postAfter(1s, chain));

    queue.advance(3.5s);

    EXPECT_EQ(firedAt, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(secondsSinceStart(clock), 3.5);
}

TEST_F(ManualMainQueueTest, CancelledOrDroppedTimersNeverFire) {
    std::vector<std::string> fired;
    auto cancelled = queue.postAfter(1s, [&] { fired.push_back("cancelled"); });
    cancelled.cancel();
    {
        auto dropped = queue.postAfter(1s, [&] { fired.push_back("dropped"); });
    }
    auto replaced = queue.postAfter(1s, [&] { fired.push_back("replaced"); });
    replaced = queue.postAfter(2s, [&] { fired.push_back("replacement"); });

    // Two timers due at the same instant: the first cancels the second.
    Timer second;
    auto first = queue.postAfter(5s, [&] {
        fired.push_back("first");
        second.cancel();
    });
    second = queue.postAfter(5s, [&] { fired.push_back("second"); });

    // A repeating timer that cancels itself on its third firing.
    int repeats = 0;
    Timer repeating;
    repeating = queue.scheduleRepeating(1s, 0s, [&] {
        if (++repeats == 3) {
            repeating.cancel();
        }
    });

    queue.advance(60s);

    EXPECT_EQ(fired, (std::vector<std::string>{"replacement", "first"}));
    EXPECT_EQ(repeats, 3);
    EXPECT_FALSE(cancelled.isActive());
    EXPECT_FALSE(repeating.isActive());
    EXPECT_EQ(queue.activeTimerCount(), 0u);
}

// Tests of code that schedules timers read back what it asked for; firing re-arms a timer
// without changing its place in the list.
TEST_F(ManualMainQueueTest, RepeatingTimersListWhatTheyWereScheduledWith) {
    auto slow = queue.scheduleRepeating(5s, 0.5s, [] {});
    auto once = queue.postAfter(1s, [] {});
    auto fast = queue.scheduleRepeating(1s, 0.1s, [] {});
    queue.advance(7s);
    using Repeating = ManualMainQueue::RepeatingTimer;
    EXPECT_EQ(queue.repeatingTimers(),
              (std::vector<Repeating>{{Seconds(5), Seconds(0.5)}, {Seconds(1), Seconds(0.1)}}));
    slow.cancel();
    EXPECT_EQ(queue.repeatingTimers(), (std::vector<Repeating>{{Seconds(1), Seconds(0.1)}}));
}

TEST_F(ManualMainQueueTest, PostedWorkRunsInOrderBetweenTimersAtTheCurrentInstant) {
    std::vector<std::string> order;
    queue.post([&] { order.push_back("posted"); });
    auto zero = queue.postAfter(0s, [&] { order.push_back("timer now"); });
    auto first = queue.postAfter(1s, [&] {
        order.push_back("first timer");
        queue.post([&] {
            order.push_back("posted by first at " + std::to_string(secondsSinceStart(clock)));
        });
    });
    auto second = queue.postAfter(1s, [&] { order.push_back("second timer"); });

    queue.runPending();
    EXPECT_EQ(order, (std::vector<std::string>{"posted"})) << "runPending moves no time";

    queue.advance(1s);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer now", "first timer",
                                               "posted by first at 1.000000", "second timer"}));
}

TEST_F(ManualMainQueueTest, TimersCountElapsedTimeNotWallClockJumps) {
    double firedAt = 0;
    auto timer = queue.postAfter(10s, [&] { firedAt = secondsSinceStart(clock); });

    clock.advance(-3600s); // the user set the clock back an hour
    queue.advance(9s);
    EXPECT_EQ(firedAt, 0);
    queue.advance(1s);

    EXPECT_EQ(firedAt, 10 - 3600);
}

TEST_F(ManualMainQueueTest, WorkPostedFromAnotherThreadRunsOnTheQueuesThread) {
    std::thread::id ranOn;
    bool posterIsMain = true;
    std::thread poster([&] {
        posterIsMain = queue.isMainThread();
        queue.post([&] { ranOn = std::this_thread::get_id(); });
    });
    poster.join();

    queue.runPending();

    EXPECT_FALSE(posterIsMain);
    EXPECT_TRUE(queue.isMainThread());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ManualMainQueueTest, TimerHandleMayOutliveTheQueue) {
    ManualClock clockForQueue(start);
    auto ownQueue = std::make_unique<ManualMainQueue>(clockForQueue);
    auto timer = ownQueue->postAfter(1s, [] {});
    ownQueue.reset();

    EXPECT_FALSE(timer.isActive());
    timer.cancel();
}

} // namespace
} // namespace larkvale
