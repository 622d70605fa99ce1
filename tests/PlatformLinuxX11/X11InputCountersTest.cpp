#include "Platform/Linux/X11InputCounters.h"

#include "Collection/InputCounterPoller.h"
#include "Support/EventLoop.h"
#include "X11Fixture.h"

#include <map>

namespace larkvale {
namespace {

using Support::TestClient;
using Support::xdotool;

class X11InputCountersTest : public Support::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        counters = std::make_unique<X11InputCounters>(*connection);
        ASSERT_TRUE(counters->hearsInput()) << "the X server has no XInput 2.1";
        ASSERT_TRUE(counters->hearsClipboard()) << "the X server has no XFixes";
    }

    std::map<InputEventType, std::uint32_t> readCounters() {
        std::map<InputEventType, std::uint32_t> read;
        for (const InputEventType type :
             {InputEventType::leftMouseDown, InputEventType::rightMouseDown,
              InputEventType::leftMouseDragged, InputEventType::rightMouseDragged,
              InputEventType::keyDown, InputEventType::flagsChanged, InputEventType::scrollWheel,
              InputEventType::otherMouseDown, InputEventType::otherMouseDragged}) {
            read[type] = counters->eventSourceCounter(type);
        }
        return read;
    }

    std::map<InputEventType, std::uint32_t>
    deltas(const std::map<InputEventType, std::uint32_t>& before) {
        std::map<InputEventType, std::uint32_t> changed;
        for (const auto& [type, value] : readCounters()) {
            if (value != before.at(type)) {
                changed[type] = value - before.at(type);
            }
        }
        return changed;
    }

    std::unique_ptr<X11InputCounters> counters;
};

TEST_F(X11InputCountersTest, AScriptedSessionGivesCollectionExactlyItsDeltas) {
    // The keys go to a window of ours, never to whatever else runs on the display.
    TestClient target("target", "LarkvaleTarget", 1);
    waitUntilManaged(target);
    activate(target.window(0));
    xdotool({"mousemove", "--sync", "200", "150"});
    sync();
    InputCounterPoller poller(*counters);
    poller.poll();

    xdotool({"key", "a", "b", "c"});
    xdotool({"keydown", "shift", "keyup", "shift"});
    xdotool({"click", "--repeat", "2", "1"});
    xdotool({"click", "--repeat", "2", "4"});
    xdotool({"click", "--repeat", "2", "5"});
    xdotool({"mousemove_relative", "--sync", "3", "4"});
    target.command("clipboard");
    ASSERT_TRUE(waitUntil([&] { return counters->pasteboardChangeCount() > 0; }));
    sync();

    EXPECT_EQ(poller.poll(), (InteractionDeltas{.keyPresses = 3,
                                                .modifierPresses = 1,
                                                .clicks = 2,
                                                .drags = 0,
                                                .scrollTicks = 4,
                                                .mouseDistance = 5.0,
                                                .pasteboardChanges = 1}));
    // Nothing more arrives later.
    sync();
    EXPECT_EQ(poller.poll(), InteractionDeltas{});
}

TEST_F(X11InputCountersTest, MotionCountsAsADragOfTheHeldButtonOnly) {
    TestClient target("target", "LarkvaleTarget", 1);
    waitUntilManaged(target);
    activate(target.window(0));
    xdotool({"mousemove", "--sync", "300", "300"});
    sync();
    const auto before = readCounters();

    xdotool({"mousemove_relative", "--sync", "5", "0"}); // no button held: no drag
    xdotool({"mousedown", "3"});
    xdotool({"mousemove_relative", "--sync", "5", "0"});
    xdotool({"mousemove_relative", "--sync", "0", "5"});
    xdotool({"mouseup", "3"});
    xdotool({"click", "2"});
    xdotool({"mousemove_relative", "--sync", "5", "5"});
    ASSERT_TRUE(waitUntil([&] {
        return counters->eventSourceCounter(InputEventType::otherMouseDown) ==
               before.at(InputEventType::otherMouseDown) + 1;
    }));
    sync();

    EXPECT_EQ(deltas(before), (std::map<InputEventType, std::uint32_t>{
                                  {InputEventType::rightMouseDown, 1},
                                  {InputEventType::rightMouseDragged, 2},
                                  {InputEventType::otherMouseDown, 1},
                              }));
}

TEST_F(X11InputCountersTest, ClipboardOwnersCountButNotPrimaryNorTheManagersTakeOver) {
    TestClient copier("copier", "LarkvaleCopier", 1);
    TestClient manager("manager", "LarkvaleManager", 1);
    sync();
    const std::int64_t before = counters->pasteboardChangeCount();

    copier.command("clipboard");
    copier.command("primary");
    ASSERT_TRUE(waitUntil([&] { return counters->pasteboardChangeCount() == before + 1; }));

    // A clipboard manager keeps the copy by taking the selection over right after it.
    manager.command("manager");
    copier.command("clipboard");
    manager.command("clipboard");
    sync();
    EXPECT_EQ(counters->pasteboardChangeCount(), before + 2);
}

TEST_F(X11InputCountersTest, AConnectionReadOnlyWhenAskedCountsEverythingUpToEachRead) {
    const auto own = XcbConnection::open();
    ASSERT_TRUE(own);
    own->dispatchOnlyWhenRead(60'000);
    X11InputCounters lazy(*own);
    int handedOut = 0;
    const auto listener = own->addListener([&](const xcb_generic_event_t&) { ++handedOut; });
    TestClient target("target", "LarkvaleTarget", 1);
    waitUntilManaged(target);
    activate(target.window(0));
    const std::uint32_t before = lazy.eventSourceCounter(InputEventType::keyDown);
    handedOut = 0;

    xdotool({"key", "a", "b"});
    sync();
    processEventsFor(std::chrono::milliseconds(300));
    // The typing woke nobody...
    EXPECT_EQ(handedOut, 0);
    // ...and is all there when the counters are read.
    EXPECT_TRUE(
        waitUntil([&] { return lazy.eventSourceCounter(InputEventType::keyDown) - before == 2; }));
    EXPECT_GT(handedOut, 0);
    own->removeListener(listener);
}

} // namespace
} // namespace larkvale
