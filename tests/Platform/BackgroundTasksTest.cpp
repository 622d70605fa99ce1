#include "Platform/BackgroundTasks.h"

#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace larkvale {
namespace {

class RunInBackgroundTest : public ::testing::Test {
protected:
    ManualClock clock;
    ManualMainQueue mainQueue{clock};
    ThreadBackgroundTasks tasks;

    // Lets the background finish, then runs what it posted back on this (the main) thread.
    void settle() {
        tasks.waitUntilIdle();
        mainQueue.runPending();
    }
};

TEST_F(RunInBackgroundTest, CompletionGetsTheResultOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id workThread;
    std::thread::id completionThread;
    std::unique_ptr<std::string> delivered; // a move-only result

    runInBackground(
        tasks, mainQueue,
        [&] {
            workThread = std::this_thread::get_id();
            return std::make_unique<std::string>("today");
        },
        [&](BackgroundResult<std::unique_ptr<std::string>> result) {
            completionThread = std::this_thread::get_id();
            delivered = std::move(result.value());
        });
    settle();

    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(*delivered, "today");
    EXPECT_NE(workThread, mainThread);
    EXPECT_EQ(completionThread, mainThread);
}

TEST_F(RunInBackgroundTest, ExceptionFromWorkReachesTheCompletion) {
    std::optional<BackgroundResult<int>> valueResult;
    std::optional<BackgroundResult<void>> voidResult;

    runInBackground(
        tasks, mainQueue, []() -> int { throw std::runtime_error("disk full"); },
        [&](BackgroundResult<int> result) { valueResult = std::move(result); });
    runInBackground(
        tasks, mainQueue, [] { throw std::invalid_argument("bad day"); },
        [&](BackgroundResult<void> result) { voidResult = std::move(result); });
    settle();

    ASSERT_TRUE(valueResult.has_value());
    EXPECT_FALSE(valueResult->hasValue());
    EXPECT_NE(valueResult->error(), nullptr);
    EXPECT_THROW(
        {
            try {
                valueResult->value();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "disk full");
                throw;
            }
        },
        std::runtime_error);
    ASSERT_TRUE(voidResult.has_value());
    EXPECT_THROW(voidResult->value(), std::invalid_argument);
}

TEST(RunInBackground, CompletionWaitsForTheMainQueue) {
    ManualClock clock;
    ManualMainQueue mainQueue(clock);
    InlineBackgroundTasks tasks;
    bool worked = false;
    bool completed = false;

    runInBackground(
        tasks, mainQueue, [&] { worked = true; },
        [&](BackgroundResult<void> result) { completed = result.hasValue(); });

    EXPECT_TRUE(worked);
    EXPECT_FALSE(completed);
    mainQueue.runPending();
    EXPECT_TRUE(completed);
}

TEST(ThreadBackgroundTasks, DestructionFinishesQueuedWork) {
    std::atomic<int> done = 0;
    {
        ThreadBackgroundTasks tasks(3);
        for (int i = 0; i < 100; ++i) {
            tasks.run([&] { ++done; });
        }
    }
    EXPECT_EQ(done, 100);
}

} // namespace
} // namespace larkvale
