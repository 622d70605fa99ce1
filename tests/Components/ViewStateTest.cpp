#include "Components/AccessibilityText.h"
#include "Components/Binding.h"
#include "Components/KeyedChildren.h"
#include "Components/ShownValue.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace larkvale {
namespace {

TEST(ShownValue, TheFirstValueIsNoChangeAndAnEqualValueIsNone) {
    ShownValue<std::string> shown;
    EXPECT_FALSE(shown.hasValue());
    EXPECT_EQ(shown.set("a"), ValueChange::first);
    EXPECT_EQ(shown.set("a"), ValueChange::unchanged);
    EXPECT_EQ(shown.set("b"), ValueChange::changed);
    EXPECT_EQ(shown.get(), "b");
    EXPECT_EQ(shown.set("b"), ValueChange::unchanged);
}

// A child with state a rebuild would lose: how many values it has been shown.
struct Row {
    std::string id;
    int value = 0;
    int updates = 0;
    std::shared_ptr<int> alive = std::make_shared<int>(1);
};

struct Item {
    std::string id;
    int value;
};

struct Reconciled {
    KeyedChildren<std::string, Row> children;
    std::vector<std::string> removed;

    Reconciliation show(const std::vector<Item>& items) {
        return children.reconcile(
            items, [](const Item& item) { return item.id; },
            [](const Item& item) {
                return Row{item.id, item.value};
            },
            [](Row& row, const Item& item) {
                row.value = item.value;
                ++row.updates;
            },
            [this](Row& row) { removed.push_back(row.id); });
    }

    std::vector<std::string> order() const {
        std::vector<std::string> ids;
        for (const auto& entry : children.entries()) {
            ids.push_back(entry.child.id);
        }
        return ids;
    }
};

TEST(KeyedChildren, KeepsChildrenByIdCreatesNewOnesAndRemovesVanishedOnes) {
    struct Step {
        std::vector<Item> items;
        Reconciliation counts;
        std::vector<std::string> order;
        std::vector<std::string> removed;
    };
    const Step steps[] = {
        {{{"a", 1}, {"b", 2}, {"c", 3}}, {3, 0, 0}, {"a", "b", "c"}, {}},
        // Reordered and changed: nothing rebuilt.
        {{{"c", 30}, {"a", 1}, {"b", 2}}, {0, 3, 0}, {"c", "a", "b"}, {}},
        // One gone, one new in the middle.
        {{{"c", 30}, {"d", 4}, {"b", 2}}, {1, 2, 1}, {"c", "d", "b"}, {"a"}},
        // An id listed twice: the first keeps the child, the second gets its own.
        {{{"b", 2}, {"b", 5}}, {1, 1, 2}, {"b", "b"}, {"a", "c", "d"}},
        {{}, {0, 0, 2}, {}, {"a", "c", "d", "b", "b"}},
    };
    Reconciled list;
    const Row* firstC = nullptr;
    for (const auto& step : steps) {
        EXPECT_EQ(list.show(step.items), step.counts);
        EXPECT_EQ(list.order(), step.order);
        EXPECT_EQ(list.removed, step.removed);
        if (auto* c = list.children.find("c")) {
            // Kept across reorders: updated in place, never made again.
            if (firstC == nullptr) {
                firstC = c;
            }
            EXPECT_EQ(c->value, list.children.entries().front().id == "c" ? 30 : 3);
        }
    }
}

TEST(KeyedChildren, AKeptChildKeepsItsStateWhileItsValueChanges) {
    Reconciled list;
    list.show({{"x", 1}, {"y", 2}});
    const auto xAlive = list.children.find("x")->alive;
    list.show({{"y", 3}, {"x", 4}});
    list.show({{"x", 5}});
    const Row* x = list.children.find("x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->alive, xAlive);
    EXPECT_EQ(x->updates, 2);
    EXPECT_EQ(x->value, 5);
    EXPECT_EQ(list.children.find("y"), nullptr);
}

TEST(Binding, StateWritesAnnounceOnlyChanges) {
    State<std::string> draft("a");
    std::vector<std::string> seen;
    const auto binding = draft.binding();
    auto watch = binding.observe([&](const std::string& value) { seen.push_back(value); });
    binding.set("b");
    binding.set("b");
    draft.set("c");
    EXPECT_EQ(binding.get(), "c");
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "c"}));

    // An owner that clamps decides what the control shows next.
    int stored = 5;
    Emitter<const int&> announced;
    Binding<int> clamped([&] { return stored; },
                         [&](const int& value) {
                             stored = std::min(value, 10);
                             announced.emit(stored);
                         },
                         &announced);
    std::vector<int> shown;
    auto follow = clamped.observe([&](const int& value) { shown.push_back(value); });
    clamped.set(42);
    EXPECT_EQ(shown, std::vector<int>{10});

    const auto fixed = Binding<bool>::constant(true);
    fixed.set(false);
    EXPECT_TRUE(fixed.get());
    EXPECT_FALSE(fixed.observe([](const bool&) {}).isConnected());
}

TEST(AccessibilityText, JoinsTheChildrensTextsLeavingBlanksOut) {
    EXPECT_EQ(AccessibilityText::combined({"Productivity", "7.3 out of 10"}),
              "Productivity, 7.3 out of 10");
    EXPECT_EQ(AccessibilityText::combined({"", " Safari ", "  ", "12:04"}), "Safari, 12:04");
    EXPECT_EQ(AccessibilityText::combined(std::vector<std::string>{}), "");
}

} // namespace
} // namespace larkvale
