#include "Platform/Qt/QtBackgroundTasks.h"

#include "Platform/Qt/QtMainQueue.h"
#include "Support/EventLoop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace larkvale {
namespace {

TEST(QtBackgroundTasks, RunsWorkOffTheMainThreadAndReportsBackOnIt) {
    QtMainQueue mainQueue;
    QtBackgroundTasks tasks;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id workThread;
    std::thread::id completionThread;
    std::optional<int> delivered;

    runInBackground(
        tasks, mainQueue,
        [&] {
            workThread = std::this_thread::get_id();
            return 42;
        },
        [&](BackgroundResult<int> result) {
            completionThread = std::this_thread::get_id();
            delivered = result.value();
        });

    ASSERT_TRUE(processEventsUntil([&] { return delivered.has_value(); }));
    EXPECT_EQ(*delivered, 42);
    EXPECT_NE(workThread, mainThread);
    EXPECT_EQ(completionThread, mainThread);
}

TEST(QtBackgroundTasks, DestructionWaitsForQueuedWork) {
    std::atomic<int> done = 0;
    {
        QtBackgroundTasks tasks;
        for (int i = 0; i < 50; ++i) {
            tasks.run([&] { ++done; });
        }
    }
    EXPECT_EQ(done, 50);
}

} // namespace
} // namespace larkvale
