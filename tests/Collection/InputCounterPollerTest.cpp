#include "Collection/InputCounterPoller.h"

#include "Platform/Testing/FakeInputCounters.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using enum InputEventType;

TEST(InputCounterPoller, TheFirstPollAfterEachBaselineIsZero) {
    FakeInputCounters counters;
    counters.press(keyDown, 500);
    counters.location = {100, 100};
    counters.pasteboard = 9;
    InputCounterPoller poller(counters);
    EXPECT_EQ(poller.poll(), InteractionDeltas{});

    counters.press(keyDown, 3);
    counters.press(flagsChanged, 3);
    counters.press(leftMouseDown);
    counters.press(otherMouseDown);
    counters.press(leftMouseDragged, 4);
    counters.press(scrollWheel, 2);
    counters.location = {103, 104};
    counters.pasteboard = 11;
    EXPECT_EQ(poller.poll(), (InteractionDeltas{.keyPresses = 3,
                                                .modifierPresses = 2,
                                                .clicks = 2,
                                                .drags = 4,
                                                .scrollTicks = 2,
                                                .mouseDistance = 5.0,
                                                .pasteboardChanges = 2}));

    // Typing while away is not counted once the baseline is cleared.
    counters.press(keyDown, 40);
    poller.clearPreviousReading();
    EXPECT_EQ(poller.poll(), InteractionDeltas{});
    EXPECT_EQ(counters.log.count("eventSourceCounter"), 3 * InputReading::countedTypes.size());
}

TEST(InputCounterPoller, ACounterThatWrapsOrCannotBeReadAddsNothing) {
    FakeInputCounters counters;
    counters.counters[keyDown] = 0xFFFF'FFFEu;
    InputCounterPoller poller(counters);
    poller.poll();
    counters.press(keyDown, 4); // wraps to 2
    EXPECT_EQ(poller.poll().keyPresses, 0);
    counters.press(keyDown, 3);
    EXPECT_EQ(poller.poll().keyPresses, 3);
    counters.log.failCalls("eventSourceCounter 10", 1);
    EXPECT_EQ(poller.poll().keyPresses, 0);
    counters.press(keyDown, 1);
    EXPECT_EQ(poller.poll().keyPresses, 6);
}

} // namespace
} // namespace larkvale
