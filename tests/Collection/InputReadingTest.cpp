#include "Collection/InputReading.h"

#include "Collection/FocusSnapshot.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace larkvale {
namespace {

using enum InputEventType;

struct Counts {
    InputEventType type;
    std::uint32_t from;
    std::uint32_t to;
};

InteractionDeltas deltasOf(const std::vector<Counts>& counts, InputReading::Point fromPoint = {},
                           InputReading::Point toPoint = {}, std::int64_t fromPasteboard = 0,
                           std::int64_t toPasteboard = 0) {
    InputReading from{.mouseLocation = fromPoint, .pasteboardChangeCount = fromPasteboard};
    InputReading to{.mouseLocation = toPoint, .pasteboardChangeCount = toPasteboard};
    for (const Counts& c : counts) {
        from.setCount(c.type, c.from);
        to.setCount(c.type, c.to);
    }
    return InputReading::deltas(from, to);
}

TEST(InputReading, DeltasCountWhatTheCountersGainedBetweenTwoReadings) {
    constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        const char* name;
        InteractionDeltas got;
        InteractionDeltas expected;
    };
    const std::vector<Case> cases = {
        {"nothing happened", deltasOf({{keyDown, 5, 5}}), {}},
        {"keys", deltasOf({{keyDown, 5, 9}}), {.keyPresses = 4}},
        {"a key counter that went back adds nothing", deltasOf({{keyDown, 9, 5}}), {}},
        {"a counter that wrapped adds nothing", deltasOf({{keyDown, top, 3}}), {}},
        {"the whole range", deltasOf({{keyDown, 0, top}}), {.keyPresses = top}},
        {"one flag change is a press", deltasOf({{flagsChanged, 0, 1}}), {.modifierPresses = 1}},
        {"down and up are one press", deltasOf({{flagsChanged, 0, 2}}), {.modifierPresses = 1}},
        {"three flag changes", deltasOf({{flagsChanged, 0, 3}}), {.modifierPresses = 2}},
        {"four flag changes", deltasOf({{flagsChanged, 0, 4}}), {.modifierPresses = 2}},
        {"a left and a right click",
         deltasOf({{leftMouseDown, 7, 8}, {rightMouseDown, 0, 1}}),
         {.clicks = 2}},
        {"every button",
         deltasOf({{leftMouseDown, 0, 1}, {rightMouseDown, 0, 1}, {otherMouseDown, 0, 1}}),
         {.clicks = 3}},
        {"drags count events, not distance",
         deltasOf({{leftMouseDragged, 0, 30}, {otherMouseDragged, 2, 3}}),
         {.drags = 31}},
        {"scrolling", deltasOf({{scrollWheel, 1, 41}}), {.scrollTicks = 40}},
        {"3 right, 4 down", deltasOf({}, {10, 10}, {13, 14}), {.mouseDistance = 5}},
        {"a pointer that went and came back", deltasOf({}, {1, 1}, {1, 1}), {}},
        {"two copies", deltasOf({}, {}, {}, 10, 12), {.pasteboardChanges = 2}},
        {"a pasteboard count that went back", deltasOf({}, {}, {}, 12, 3), {}},
        {"extreme pasteboard counts",
         deltasOf({}, {}, {}, std::numeric_limits<std::int64_t>::max(),
                  std::numeric_limits<std::int64_t>::min()),
         {}},
        {"a pointer place that is no number",
         deltasOf({}, {0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}),
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name;
    }
}

TEST(InputReading, ReadingsHoldEveryCountedTypeByItsNumber) {
    InputReading reading;
    std::uint32_t value = 1;
    for (const InputEventType type : InputReading::countedTypes) {
        reading.setCount(type, value++);
    }
    EXPECT_EQ(reading.count(keyDown), 1U);
    EXPECT_EQ(reading.count(scrollWheel), 9U);
    EXPECT_EQ(static_cast<int>(otherMouseDragged), 27);
    EXPECT_EQ(InputReading::countedTypes.size(),
              InputReading::keyTypes.size() + InputReading::modifierTypes.size() +
                  InputReading::clickTypes.size() + InputReading::dragTypes.size() +
                  InputReading::scrollTypes.size());
}

TEST(FocusSnapshot, EmptyTextsAreAbsentAndTheEmptySnapshotHasNoRole) {
    const FocusSnapshot snapshot({.app = "", .title = "Doc", .urlHost = "", .documentPath = "a/b"});
    EXPECT_FALSE(snapshot.app);
    EXPECT_FALSE(snapshot.urlHost);
    EXPECT_EQ(snapshot.focusFields(), FocusFields(std::nullopt, "Doc", std::nullopt, "a/b"));
    EXPECT_EQ(FocusSnapshot().role, FocusedRole::none);
    EXPECT_EQ(FocusSnapshot().elementGeneration, 0);
    EXPECT_EQ(FocusSnapshot().focusFields(), FocusFields::empty);
}

} // namespace
} // namespace larkvale
