#include "Pages/WeakModel.h"

#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace larkvale {
namespace {

struct Page {
    int idleMinutes = 7;
    std::vector<std::string> done;
};

TEST(WeakModel, CallbacksAndTimersDoNothingOnceTheModelIsGone) {
    ManualClock clock;
    ManualMainQueue queue(clock);
    auto page = std::make_shared<Page>();
    const WeakModel<Page> weak(page);
    auto action =
        weak.callback([](Page& target, const std::string& what) { target.done.push_back(what); });
    const Timer timer =
        queue.scheduleRepeating(Seconds(60), Seconds(6),
                                weak.callback([](Page& target) { target.done.push_back("tick"); }));
    action("block");
    queue.advance(Seconds(60));
    EXPECT_EQ(page->done, (std::vector<std::string>{"block", "tick"}));

    const std::weak_ptr<Page> watched = page;
    page.reset();
    EXPECT_TRUE(watched.expired()) << "a callback kept the model alive";
    action("block again");
    queue.advance(Seconds(60));
}

TEST(WeakModel, ABindingReadsItsFallbackOnceTheModelIsGone) {
    auto page = std::make_shared<Page>();
    const Binding<int> idle = WeakModel<Page>(page).binding(
        3, [](const Page& target) { return target.idleMinutes; },
        [](Page& target, const int& value) { target.idleMinutes = std::clamp(value, 1, 120); });
    EXPECT_EQ(idle.get(), 7);
    idle.set(500);
    EXPECT_EQ(page->idleMinutes, 120);
    EXPECT_EQ(idle.get(), 120);
    page.reset();
    EXPECT_EQ(idle.get(), 3);
    idle.set(10);
    EXPECT_EQ(idle.get(), 3);
}

TEST(WeakModel, LoadsFinishOnTheMainQueueOnlyWhileTheModelLives) {
    ManualClock clock;
    ManualMainQueue queue(clock);
    InlineBackgroundTasks tasks;
    auto page = std::make_shared<Page>();
    const WeakModel<Page> weak(page);
    const auto load = [&](std::string day) {
        weak.load(
            tasks, queue, [day = std::move(day)] { return day + " derived"; },
            [](Page& target, std::string result) { target.done.push_back(std::move(result)); });
    };
    load("monday");
    EXPECT_TRUE(page->done.empty());
    queue.runPending();
    EXPECT_EQ(page->done, (std::vector<std::string>{"monday derived"}));

    load("tuesday");
    const std::weak_ptr<Page> watched = page;
    page.reset();
    EXPECT_TRUE(watched.expired()) << "a load kept the model alive";
    EXPECT_EQ(queue.runPending(), 1U);
}

} // namespace
} // namespace larkvale
