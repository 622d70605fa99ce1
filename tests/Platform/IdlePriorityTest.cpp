#include "Platform/IdlePriority.h"

#include <future>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace larkvale {
namespace {

TEST(IdlePriority, WorkRunsAtIdlePriorityAndTheCallerKeepsItsOwn) {
    const int ownPolicy = ::sched_getscheduler(0);
    int policy = -1;
    std::thread::id worker;
    IdlePriority::run([&] {
        policy = ::sched_getscheduler(0);
        worker = std::this_thread::get_id();
        // Work that asks again runs where it is, instead of waiting for itself.
        IdlePriority::run([&] { EXPECT_EQ(std::this_thread::get_id(), worker); });
    });
    EXPECT_EQ(policy, SCHED_IDLE);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(::sched_getscheduler(0), ownPolicy);

    EXPECT_THROW(IdlePriority::run([] { throw std::runtime_error("disk gone"); }),
                 std::runtime_error);
}

TEST(IdlePriority, CallersAtOnceEachGetTheirOwnWorkDone) {
    std::vector<std::future<int>> results;
    for (int caller = 0; caller < 4; ++caller) {
        results.push_back(std::async(std::launch::async, [caller] {
            int done = -1;
            IdlePriority::run([&] { done = caller; });
            return done;
        }));
    }
    for (int caller = 0; caller < 4; ++caller) {
        EXPECT_EQ(results[caller].get(), caller);
    }
}

} // namespace
} // namespace larkvale
