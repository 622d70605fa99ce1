#include "Platform/Lifetime.h"

#include "Platform/MainQueue.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace larkvale {
namespace {

// A guarded callback handed to the main queue, the way an owner posts work back to itself.
TEST(Lifetime, GuardedWorkRunsWhileTheOwnerLivesAndIsDroppedAfter) {
    ManualClock clock{dateFromUnixSeconds(1'700'000'000)};
    ManualMainQueue queue{clock};
    std::vector<std::string> calls;
    auto owner = std::make_unique<Lifetime>();

    queue.post(owner->guard([&] { calls.push_back("posted"); }));
    const auto completion = owner->guard(
        [&](std::string text, int count) { calls.push_back(text + std::to_string(count)); });
    queue.advance(Seconds{0});
    completion(std::string("done"), 1);

    queue.post(owner->guard([&] { calls.push_back("after"); }));
    owner.reset();
    queue.advance(Seconds{0});
    completion(std::string("late"), 2);

    EXPECT_EQ(calls, (std::vector<std::string>{"posted", "done1"}));
}

// A move-only result passes through, as background results do.
TEST(Lifetime, GuardForwardsMoveOnlyArguments) {
    const Lifetime lifetime;
    std::optional<int> seen;
    const auto completion = lifetime.guard([&](std::unique_ptr<int> value) { seen = *value; });
    completion(std::make_unique<int>(7));
    EXPECT_EQ(seen, 7);
}

#ifndef NDEBUG
TEST(MainThreadDeathTest, MainThreadOnlyOperationsStopWhenCalledFromAnotherThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ManualClock clock{dateFromUnixSeconds(1'700'000'000)};
    ManualMainQueue queue{clock};
    assertMainThread(queue); // the constructing thread is the main thread
    EXPECT_DEATH(std::thread([&] { assertMainThread(queue); }).join(), "another thread");
}
#endif

} // namespace
} // namespace larkvale
