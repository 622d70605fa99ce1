#include "Components/Motion.h"

#include "Components/AnimatedValue.h"
#include "Components/LeadingReveal.h"
#include "Components/ShimmerDriver.h"
#include "Components/ShimmerGeometry.h"
#include "Components/Testing/FakeViewEnvironment.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace larkvale {
namespace {

// Virtual time for `n` frames; each frame's interval rounds up to a whole microsecond tick.
Seconds frames(int n) {
    return Seconds(n / 60.0 + n * 1e-6);
}

TEST(FrameTicker, RunsOnlyWhileSomethingListens) {
    ManualClock clock;
    ManualMainQueue queue(clock);
    const Date start = clock.now();
    FrameTicker ticker(queue, [&] { return Seconds(clock.now() - start); });
    EXPECT_FALSE(ticker.isRunning());

    std::vector<double> first;
    int second = 0;
    auto a = ticker.subscribe([&](Seconds now) { first.push_back(now.count()); });
    EXPECT_TRUE(ticker.isRunning());
    queue.advance(frames(3));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NEAR(first[2] - first[1], 1.0 / 60, 1e-6);

    {
        auto b = ticker.subscribe([&](Seconds) { ++second; });
        queue.advance(frames(2));
    }
    EXPECT_EQ(second, 2);
    EXPECT_EQ(first.size(), 5u);
    EXPECT_TRUE(ticker.isRunning());

    a.cancel();
    EXPECT_FALSE(ticker.isRunning());
    EXPECT_EQ(queue.activeTimerCount(), 0u);
    queue.advance(Seconds(1));
    EXPECT_EQ(first.size(), 5u);
}

TEST(FrameTicker, ASubscriberMayLeaveOrJoinDuringAFrame) {
    ManualClock clock;
    ManualMainQueue queue(clock);
    FrameTicker ticker(queue, [&] { return Seconds(clock.now().time_since_epoch()); });
    int selfFrames = 0;
    int joinedFrames = 0;
    FrameSubscription self;
    FrameSubscription joined;
    self = ticker.subscribe([&](Seconds) {
        ++selfFrames;
        self.cancel();
        joined = ticker.subscribe([&](Seconds) { ++joinedFrames; });
    });
    queue.advance(frames(3));
    EXPECT_EQ(selfFrames, 1);
    EXPECT_EQ(joinedFrames, 2);
    joined.cancel();
    EXPECT_FALSE(ticker.isRunning());

    // A subscription may outlive its ticker.
    FrameSubscription orphan;
    {
        FrameTicker shortLived(queue, [] { return Seconds(0); });
        orphan = shortLived.subscribe([](Seconds) {});
    }
    EXPECT_FALSE(orphan.isActive());
    orphan.cancel();
}

TEST(AnimatedValue, RunsToTheTargetAndStopsItsFrames) {
    FakeViewEnvironment environment;
    int frames = 0;
    AnimatedValue value(
        environment, MotionKind::dialSweep, [&] { ++frames; }, 2);
    value.animate(10, Animation{TimingCurve::linear(), Seconds(0.6)});
    EXPECT_TRUE(value.isAnimating());
    EXPECT_DOUBLE_EQ(value.value(), 2);

    environment.advance(Seconds(0.3));
    EXPECT_NEAR(value.value(), 6, 1e-6);
    // Interrupted half-way: the new run starts where the value stands.
    value.animate(0, Animation{TimingCurve::linear(), Seconds(0.6)});
    EXPECT_NEAR(value.value(), 6, 1e-6);
    environment.advance(Seconds(0.3));
    EXPECT_NEAR(value.value(), 3, 1e-6);
    environment.advance(Seconds(0.4));
    EXPECT_EQ(value.value(), 0);
    EXPECT_FALSE(value.isAnimating());
    EXPECT_FALSE(environment.frames().isRunning());
    EXPECT_GE(frames, 36);
}

TEST(AnimatedValue, ReduceMotionJumpsEveryMotionButTheSpinner) {
    const std::pair<MotionKind, bool> cases[] = {
        {MotionKind::shimmer, false},    {MotionKind::reveal, false},
        {MotionKind::dialSweep, false},  {MotionKind::counting, false},
        {MotionKind::toastSlide, false}, {MotionKind::crossFade, false},
        {MotionKind::spinner, true},     {MotionKind::toggle, false},
        {MotionKind::scroll, false},
    };
    for (const auto& [kind, runs] : cases) {
        SCOPED_TRACE(rawValue(kind));
        FakeViewEnvironment environment({Appearance::light, true});
        AnimatedValue value(environment, kind, [] {});
        value.animate(1, Animation{TimingCurve::linear(), Seconds(1)});
        EXPECT_EQ(value.isAnimating(), runs);
        EXPECT_EQ(value.value(), runs ? 0 : 1);
        EXPECT_EQ(animates(kind, true), runs);
        EXPECT_TRUE(animates(kind, false));
    }
    EXPECT_EQ(underReduceMotion(MotionKind::shimmer), ReducedMotion::off);
    EXPECT_EQ(underReduceMotion(MotionKind::toastSlide), ReducedMotion::jumpToEnd);
    EXPECT_EQ(underReduceMotion(MotionKind::spinner), ReducedMotion::runs);
}

TEST(AnimatedValue, AWallClockJumpNeitherStallsNorSkipsARun) {
    FakeViewEnvironment environment;
    AnimatedValue value(environment, MotionKind::crossFade, [] {});
    value.animate(1, Animation{TimingCurve::linear(), Seconds(1)});
    environment.setWallClock(environment.clock().now() - std::chrono::hours(5));
    environment.advance(Seconds(0.5));
    EXPECT_NEAR(value.value(), 0.5, 1e-6);
    environment.setWallClock(environment.clock().now() + std::chrono::hours(48));
    EXPECT_NEAR(value.value(), 0.5, 1e-6);
}

struct RevealFixture : ::testing::Test {
    FakeViewEnvironment environment;
    int repaints = 0;
    std::optional<LeadingReveal> reveal;

    void make(bool pending, double delay = 0) {
        reveal.emplace(
            environment, [this] { ++repaints; }, pending, Seconds(0.9), Seconds(delay));
    }
};

TEST_F(RevealFixture, AppearingPendingShowsNothingUntilPendingEnds) {
    make(true);
    reveal->appear();
    environment.advance(Seconds(2));
    EXPECT_EQ(reveal->progress(), 0);
    EXPECT_FALSE(environment.frames().isRunning());

    reveal->setPending(false);
    environment.advance(Seconds(0.3));
    EXPECT_NEAR(reveal->progress(), LeadingReveal::curve.value(0.3 / 0.9), 1e-6);
    environment.advance(Seconds(0.6));
    EXPECT_EQ(reveal->progress(), 1);

    // Pending again hides at once.
    reveal->setPending(true);
    EXPECT_EQ(reveal->progress(), 0);
    EXPECT_FALSE(reveal->isAnimating());
}

TEST_F(RevealFixture, DelayAndDurationPlaceTheRun) {
    make(false, 0.27);
    EXPECT_EQ(reveal->progress(), 0);
    reveal->appear();
    const std::pair<double, double> samples[] = {
        {0.2, 0}, {0.27, 0}, {0.72, LeadingReveal::curve.value(0.5)}, {1.17, 1}, {2, 1}};
    double at = 0;
    for (const auto& [time, progress] : samples) {
        environment.advance(Seconds(time - at));
        at = time;
        EXPECT_NEAR(reveal->progress(), progress, 1e-6) << time;
    }
    EXPECT_FALSE(environment.frames().isRunning());
}

TEST_F(RevealFixture, TheFirstValueIsNoChangeAndEqualValuesAreNone) {
    make(false);
    reveal->setPending(false); // the same value: nothing starts
    EXPECT_FALSE(reveal->isAnimating());
    reveal->appear();
    environment.advance(Seconds(0.45));
    const double halfWay = reveal->progress();
    reveal->setPending(false);
    reveal->appear(); // appearing twice does not restart the run
    EXPECT_EQ(reveal->progress(), halfWay);
    EXPECT_GT(halfWay, 0.5);
}

TEST_F(RevealFixture, ReduceMotionRevealsAtOnceButStillHides) {
    environment.setReduceMotion(true);
    make(false);
    reveal->appear();
    EXPECT_EQ(reveal->progress(), 1);
    EXPECT_FALSE(environment.frames().isRunning());
    reveal->setPending(true);
    EXPECT_EQ(reveal->progress(), 0);
    reveal->setPending(false);
    EXPECT_EQ(reveal->progress(), 1);
}

TEST(ShimmerDriver, TicksOnlyWhileActiveAndMotionIsAllowed) {
    FakeViewEnvironment environment;
    int repaints = 0;
    ShimmerDriver driver(
        environment, [&] { ++repaints; }, false);
    EXPECT_FALSE(driver.isTicking());
    EXPECT_FALSE(driver.isShowing());

    driver.setActive(true);
    EXPECT_TRUE(driver.isShowing());
    repaints = 0;
    environment.advance(frames(30));
    EXPECT_EQ(repaints, 30);

    environment.setReduceMotion(true);
    EXPECT_FALSE(driver.isTicking());
    EXPECT_FALSE(driver.isShowing());
    EXPECT_FALSE(environment.frames().isRunning());
    environment.setReduceMotion(false);
    EXPECT_TRUE(driver.isTicking());
    driver.setActive(false);
    EXPECT_FALSE(environment.frames().isRunning());
}

TEST(ShimmerDriver, EveryShimmerReadsOnePhaseFromTheWallClock) {
    FakeViewEnvironment environment;
    ShimmerDriver narrow(environment, [] {});
    ShimmerDriver wide(environment, [] {});
    environment.setWallClock(ShimmerGeometry::referenceDate() + std::chrono::seconds(16) +
                             std::chrono::milliseconds(400));
    EXPECT_NEAR(narrow.phase(), 0.25, 1e-9);
    EXPECT_EQ(narrow.phase(), wide.phase());
}

} // namespace
} // namespace larkvale
