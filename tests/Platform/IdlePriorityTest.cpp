#include "Platform/IdlePriority.h"

#include <functional>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace larkvale {
namespace {

// Runs `work` once as a single step.
void runOnce(const std::function<void()>& work) {
    IdlePriority::runInSteps([&] {
        work();
        return false;
    });
}

TEST(IdlePriority, WorkRunsAtIdlePriorityAndTheCallerKeepsItsOwn) {
    const int ownPolicy = ::sched_getscheduler(0);
    int policy = -1;
    std::thread::id worker;
    int steps = 0;
    IdlePriority::runInSteps([&] {
        policy = ::sched_getscheduler(0);
        worker = std::this_thread::get_id();
        // Work that asks again runs where it is, instead of waiting for itself.
        runOnce([&] { EXPECT_EQ(std::this_thread::get_id(), worker); });
        return ++steps < 3;
    });
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(policy, SCHED_IDLE);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(::sched_getscheduler(0), ownPolicy);

    EXPECT_THROW(runOnce([] { throw std::runtime_error("disk gone"); }), std::runtime_error);
}

TEST(IdlePriority, CallersAtOnceEachGetTheirOwnWorkDone) {
    std::vector<std::future<int>> results;
    for (int caller = 0; caller < 4; ++caller) {
        results.push_back(std::async(std::launch::async, [caller] {
            int done = -1;
            runOnce([&] { done = caller; });
            return done;
        }));
    }
    for (int caller = 0; caller < 4; ++caller) {
        EXPECT_EQ(results[caller].get(), caller);
    }
}

TEST(IdlePriority, WhileWorkIsAwaitedNothingIsHeldBackAtIdlePriority) {
    // Work under way on the idle thread goes back to its caller at its next step, and work
    // queued behind it is taken back before it begins.
    std::promise<void> begun;
    std::promise<void> release;
    auto released = release.get_future().share();
    std::vector<std::thread::id> stepThreads;
    std::thread::id queuedThread;
    std::thread::id callerOfQueued;
    auto underWay = std::async(std::launch::async, [&] {
        IdlePriority::runInSteps([&] {
            stepThreads.push_back(std::this_thread::get_id());
            if (stepThreads.size() == 1) {
                begun.set_value();
                released.wait();
            }
            return stepThreads.size() < 3;
        });
        return std::this_thread::get_id();
    });
    begun.get_future().wait();
    std::promise<void> queueing;
    auto queued = std::async(std::launch::async, [&] {
        callerOfQueued = std::this_thread::get_id();
        queueing.set_value();
        runOnce([&] { queuedThread = std::this_thread::get_id(); });
    });
    // Most often it is queued by now; work that comes after the scope starts ends the same way.
    queueing.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::thread::id awaitedThread;
    {
        const IdlePriority::Awaited awaited;
        queued.get();
        runOnce([&] { awaitedThread = std::this_thread::get_id(); });
        release.set_value();
        const auto caller = underWay.get();
        ASSERT_EQ(stepThreads.size(), 3U);
        EXPECT_NE(stepThreads[0], caller);
        EXPECT_EQ(stepThreads[1], caller);
        EXPECT_EQ(stepThreads[2], caller);
    }
    EXPECT_EQ(queuedThread, callerOfQueued);
    EXPECT_EQ(awaitedThread, std::this_thread::get_id());

    // Once nothing is awaited, work goes to the idle thread again.
    int policy = -1;
    runOnce([&] { policy = ::sched_getscheduler(0); });
    EXPECT_EQ(policy, SCHED_IDLE);
}

} // namespace
} // namespace larkvale
