#include "CollectionInfra/PollScheduler.h"

#include "CollectionInfra/InteractionDeltas.h"
#include "Support/CollectionRig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace std::chrono_literals;
using Repeating = ManualMainQueue::RepeatingTimer;

struct Poll {
    std::string poller;
    double at; // seconds after the scheduler's start
    bool operator==(const Poll&) const = default;
};

class PollSchedulerTest : public ::testing::Test {
protected:
    class NamedPoller final : public Poller {
    public:
        NamedPoller(PollSchedulerTest& test, std::string name, Seconds interval)
            : test_(test), name_(std::move(name)), interval_(interval) {}
        Seconds interval() const override { return interval_; }
        void poll(Date pollDate) override {
            test_.polls.push_back({name_, Seconds(pollDate - test_.startedAt).count()});
        }

    private:
        PollSchedulerTest& test_;
        std::string name_;
        Seconds interval_;
    };

    std::vector<Repeating> timers() const {
        auto timers = rig.queue.repeatingTimers();
        std::ranges::sort(timers, {}, [](const Repeating& t) { return t.interval.count(); });
        return timers;
    }

    std::vector<Poll> pollsOf(const std::string& name) const {
        std::vector<Poll> found;
        std::ranges::copy_if(polls, std::back_inserter(found),
                             [&](const Poll& p) { return p.poller == name; });
        return found;
    }

    Support::CollectionRig rig;
    Date startedAt = rig.clock.now();
    PollScheduler scheduler{rig.queue, rig.clock};
    std::vector<Poll> polls;
    NamedPoller interaction{*this, "interaction", 1s};
    NamedPoller focus{*this, "focus", 5s};
    NamedPoller audio{*this, "audio", 15s};
    NamedPoller video{*this, "video", 15s};
    NamedPoller media{*this, "media", 15s};
};

TEST_F(PollSchedulerTest, TheShortestIntervalHasATimerAndItsMultiplesTickWithIt) {
    for (Poller* poller : std::initializer_list<Poller*>{&interaction, &focus, &audio, &video}) {
        scheduler.add(*poller);
    }
    EXPECT_EQ(rig.queue.activeTimerCount(), 0U) << "stopped until started";
    scheduler.start();
    scheduler.start();
    const std::vector<Repeating> expected = {{1s, 0.1s}};
    EXPECT_EQ(timers(), expected) << "the 5 s and 15 s ticks share the 1 s wake-up";

    scheduler.add(media);
    EXPECT_EQ(timers(), expected) << "a 15 s poller joins the 15 s tick";

    NamedPoller odd(*this, "odd", Seconds(15.000001));
    scheduler.add(odd);
    EXPECT_EQ(timers(),
              (std::vector<Repeating>{{1s, 0.1s}, {odd.interval(), odd.interval() / 10}}));

    scheduler.stop();
    EXPECT_EQ(rig.queue.activeTimerCount(), 0U);
    EXPECT_FALSE(scheduler.isRunning());
    scheduler.start();
    EXPECT_EQ(rig.queue.activeTimerCount(), 2U) << "the pollers stay across a stop";
}

TEST_F(PollSchedulerTest, AMultipleFirstAddedWhileRunningTicksOneIntervalAfterItsAdd) {
    scheduler.add(interaction);
    scheduler.start();
    rig.queue.advance(2.5s);
    // The 1 s ticks would bring its first poll early: it gets a timer of its own.
    scheduler.add(focus);
    EXPECT_EQ(timers(), (std::vector<Repeating>{{1s, 0.1s}, {5s, 0.5s}}));
    rig.queue.advance(10s);
    EXPECT_EQ(pollsOf("focus"), (std::vector<Poll>{{"focus", 7.5}, {"focus", 12.5}}));
}

TEST_F(PollSchedulerTest, PollersOfATickShareItsInstantInTheOrderAdded) {
    scheduler.add(interaction);
    scheduler.add(audio);
    scheduler.add(focus);
    scheduler.add(video);
    scheduler.start();
    rig.queue.advance(0.999s);
    EXPECT_TRUE(polls.empty()) << "the first tick comes one interval after the start";

    rig.queue.advance(14.001s);
    scheduler.add(media);
    rig.queue.advance(15s);

    const std::vector<Poll> fifteen = {
        {"audio", 15}, {"video", 15}, {"audio", 30}, {"video", 30}, {"media", 30}};
    std::vector<Poll> tick;
    std::ranges::copy_if(polls, std::back_inserter(tick), [](const Poll& p) {
        return p.poller != "interaction" && p.poller != "focus";
    });
    EXPECT_EQ(tick, fifteen);
    EXPECT_EQ(pollsOf("interaction").size(), 30U);
    EXPECT_EQ(pollsOf("focus"), (std::vector<Poll>{{"focus", 5},
                                                   {"focus", 10},
                                                   {"focus", 15},
                                                   {"focus", 20},
                                                   {"focus", 25},
                                                   {"focus", 30}}));
}

TEST_F(PollSchedulerTest, APollerOfAnotherIntervalIsNotPolledByANearbyTick) {
    NamedPoller odd(*this, "odd", Seconds(15.000001));
    scheduler.add(audio);
    scheduler.add(odd);
    scheduler.start();
    rig.queue.advance(15s);
    EXPECT_EQ(polls, (std::vector<Poll>{{"audio", 15}}));
    rig.queue.advance(0.000001s);
    EXPECT_EQ(polls.back().poller, "odd");
}

TEST_F(PollSchedulerTest, AfterARestartTheFirstTickIsOneIntervalLater) {
    scheduler.add(focus);
    scheduler.start();
    rig.queue.advance(7s);
    scheduler.stop();
    rig.queue.advance(10s);
    EXPECT_EQ(polls, (std::vector<Poll>{{"focus", 5}}));
    scheduler.start();
    rig.queue.advance(5s);
    EXPECT_EQ(polls, (std::vector<Poll>{{"focus", 5}, {"focus", 22}}));
}

TEST(InteractionDeltas, AnyFieldAboveZeroIsInput) {
    const std::vector<std::pair<InteractionDeltas, bool>> cases = {
        {{}, false},
        {{.mouseDistance = 0.5}, true},
        {{.keyPresses = 1}, true},
        {{.modifierPresses = 1}, true},
        {{.clicks = 1}, true},
        {{.drags = 1}, true},
        {{.scrollTicks = 1}, true},
        {{.pasteboardChanges = 1}, true},
        {{.keyPresses = -1, .mouseDistance = -3}, false},
    };
    for (const auto& [deltas, hasInput] : cases) {
        EXPECT_EQ(deltas.hasInput(), hasInput)
            << deltas.keyPresses << " " << deltas.mouseDistance << " " << deltas.clicks;
    }
}

} // namespace
} // namespace larkvale
