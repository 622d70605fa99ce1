#include "Platform/Signal.h"

#include "Platform/ConnectionBag.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

TEST(Signal, DeliversToSlotsInConnectionOrder) {
    Emitter<const std::string&, int> signal;
    std::vector<std::string> calls;
    auto first = signal.connect([&](const std::string& text, int n) {
        calls.push_back("first " + text + std::to_string(n));
    });
    auto second = signal.connect([&](const std::string& text, int n) {
        calls.push_back("second " + text + std::to_string(n));
    });

    signal.emit("x", 1);

    EXPECT_EQ(calls, (std::vector<std::string>{"first x1", "second x1"}));
}

TEST(Signal, DestroyedOrDisconnectedConnectionStopsDelivery) {
    Emitter<> signal;
    int kept = 0;
    int dropped = 0;
    int disconnected = 0;
    int replaced = 0;
    auto keep = signal.connect([&] { ++kept; });
    {
        auto scoped = signal.connect([&] { ++dropped; });
    }
    auto explicitly = signal.connect([&] { ++disconnected; });
    explicitly.disconnect();
    auto reused = signal.connect([&] { ++replaced; });
    reused = signal.connect([&] { ++kept; }); // assigning over a connection drops the old one

    signal.emit();

    EXPECT_EQ(kept, 2);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(disconnected, 0);
    EXPECT_EQ(replaced, 0);
    EXPECT_TRUE(keep.isConnected());
    EXPECT_FALSE(explicitly.isConnected());
}

TEST(Signal, SlotDisconnectedDuringEmissionIsNotCalledAgain) {
    Emitter<> signal;
    std::vector<std::string> calls;
    Connection self;
    Connection later;
    self = signal.connect([&] {
        calls.push_back("self");
        self.disconnect();
        later.disconnect();
    });
    auto other = signal.connect([&] { calls.push_back("other"); });
    later = signal.connect([&] { calls.push_back("later"); });

    signal.emit();
    signal.emit();

    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "other"}));
}

TEST(Signal, SlotConnectedDuringEmissionWaitsForTheNextEmission) {
    Emitter<> signal;
    int added = 0;
    std::optional<Connection> connectedLater;
    auto adder = signal.connect([&] {
        if (!connectedLater) {
            connectedLater = signal.connect([&] { ++added; });
        }
    });

    signal.emit();
    EXPECT_EQ(added, 0);
    signal.emit();
    EXPECT_EQ(added, 1);
}

// A nested emission that disconnects a slot must not shift the slots under the outer one.
TEST(Signal, DisconnectInNestedEmissionKeepsOuterEmissionInStep) {
    Emitter<> signal;
    std::string calls;
    bool nested = false;
    Connection c;
    auto a = signal.connect([&] {
        calls += 'A';
        if (!nested) {
            nested = true;
            signal.emit();
        }
    });
    auto b = signal.connect([&] {
        calls += 'B';
        c.disconnect();
    });
    c = signal.connect([&] { calls += 'C'; });
    auto d = signal.connect([&] { calls += 'D'; });

    signal.emit();

    EXPECT_EQ(calls, "AABDBD");
}

TEST(Signal, ConnectionMayOutliveItsSignal) {
    Connection first;
    Connection second;
    {
        Emitter<int> signal;
        first = signal.connect([](int) {});
        second = signal.connect([](int) {});
    }
    EXPECT_FALSE(first.isConnected());
    first.disconnect();
    // `second` is destroyed at the end of the test, after its signal.
}

TEST(Signal, DestroyingTheSignalDuringEmissionStopsDelivery) {
    auto signal = std::make_unique<Emitter<>>();
    int calledAfterDestruction = 0;
    auto destroyer = signal->connect([&] { signal.reset(); });
    auto after = signal->connect([&] { ++calledAfterDestruction; });

    signal->emit();

    EXPECT_EQ(signal, nullptr);
    EXPECT_EQ(calledAfterDestruction, 0);
    EXPECT_FALSE(after.isConnected());
}

// Removing a slot destroys its captures, which may disconnect other slots of the same list.
TEST(Signal, SlotOwningAnotherSlotsConnectionMayBeDisconnected) {
    Emitter<> signal;
    int innerCalls = 0;
    auto inner = std::make_shared<Connection>(signal.connect([&] { ++innerCalls; }));
    auto outer = signal.connect([owned = std::move(inner)] {});

    outer.disconnect();
    signal.emit();

    EXPECT_EQ(innerCalls, 0);
}

TEST(ConnectionBag, ClearingDisconnectsEverything) {
    Emitter<> signal;
    int calls = 0;
    ConnectionBag bag;
    bag.add(signal.connect([&] { ++calls; }));
    bag.add(signal.connect([&] { ++calls; }));

    signal.emit();
    bag.clear();
    signal.emit();

    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(bag.empty());
}

} // namespace larkvale
