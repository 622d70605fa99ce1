#include "Components/ToastCenter.h"

#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualContinuousTimers.h"
#include "Platform/Testing/ManualMainQueue.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using Message = std::optional<std::string>;

class ToastCenterTest : public ::testing::Test {
protected:
    ToastCenterTest() {
        watch_ = center_.message().changed.connect(
            [this](const Message& message) { seen_.push_back(message); });
    }

    void advance(double seconds) { queue_.advance(Seconds(seconds)); }

    ManualClock clock_;
    ManualMainQueue queue_{clock_};
    ManualContinuousTimers timers_{queue_};
    ToastCenter center_{timers_};
    std::vector<Message> seen_;
    Connection watch_;
};

TEST_F(ToastCenterTest, AToastShownWhileIdleGoesAfterThreeSeconds) {
    center_.show("Blocked Slack");
    EXPECT_EQ(center_.message().value(), Message("Blocked Slack"));
    EXPECT_TRUE(center_.isTimerRunning());
    EXPECT_EQ(timers_.armed(), std::vector<Seconds>{Seconds(3)});
    advance(2.999);
    EXPECT_EQ(center_.message().value(), Message("Blocked Slack"));
    advance(0.001);
    EXPECT_EQ(center_.message().value(), std::nullopt);
    EXPECT_FALSE(center_.isTimerRunning());
    EXPECT_EQ(seen_, (std::vector<Message>{"Blocked Slack", std::nullopt}));
}

TEST_F(ToastCenterTest, LaterShowsWaitWithoutRestartingTheTimerAndOnlyTheLastOneWaits) {
    center_.show("A");
    advance(1);
    center_.show("B");
    advance(1);
    center_.show("C");
    EXPECT_EQ(center_.message().value(), Message("A"));
    EXPECT_EQ(center_.pendingMessage(), Message("C"));
    // One timer only: the waiting messages armed nothing.
    EXPECT_EQ(timers_.armed().size(), 1U);

    advance(1); // A leaves 3 s after it came, not 3 s after B or C
    EXPECT_EQ(center_.message().value(), Message("C"));
    EXPECT_EQ(center_.pendingMessage(), std::nullopt);
    EXPECT_EQ(timers_.armed(), (std::vector<Seconds>{Seconds(3), Seconds(3)}));
    advance(2.999);
    EXPECT_EQ(center_.message().value(), Message("C"));
    advance(0.001);
    EXPECT_EQ(center_.message().value(), std::nullopt);
    // The message went away before the waiting one came; B was never shown.
    EXPECT_EQ(seen_, (std::vector<Message>{"A", std::nullopt, "C", std::nullopt}));
    EXPECT_EQ(queue_.activeTimerCount(), 0U);
}

TEST_F(ToastCenterTest, TheSameTextTwiceShowsTwice) {
    center_.show("Saved");
    center_.show("Saved");
    advance(3);
    EXPECT_EQ(center_.message().value(), Message("Saved"));
    advance(3);
    EXPECT_EQ(seen_, (std::vector<Message>{"Saved", std::nullopt, "Saved", std::nullopt}));
}

TEST_F(ToastCenterTest, AShowAfterTheToastWentStartsAFreshOne) {
    center_.show("A");
    advance(5);
    center_.show("B");
    EXPECT_EQ(center_.message().value(), Message("B"));
    advance(2.5);
    EXPECT_EQ(center_.message().value(), Message("B"));
    advance(0.5);
    EXPECT_EQ(center_.message().value(), std::nullopt);
}

TEST(ToastCenter, ACenterThatGoesTakesItsTimerWithIt) {
    ManualClock clock;
    ManualMainQueue queue(clock);
    ManualContinuousTimers timers(queue);
    auto center = std::make_unique<ToastCenter>(timers);
    center->show("A");
    center->show("B");
    EXPECT_EQ(queue.activeTimerCount(), 1U);
    center.reset();
    EXPECT_EQ(queue.activeTimerCount(), 0U);
    queue.advance(Seconds(10)); // nothing fires into the destroyed center
}

} // namespace
} // namespace larkvale
