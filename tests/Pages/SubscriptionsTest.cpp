#include "Pages/Subscriptions.h"

#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {
namespace {

// Stands for a page model: it only writes down what reaches it.
struct RecordingPage {
    std::vector<std::string> received;
};

class SubscriptionsTest : public ::testing::Test {
protected:
    ManualClock clock_;
    ManualMainQueue queue_{clock_};
    std::shared_ptr<RecordingPage> page_ = std::make_shared<RecordingPage>();
    Subscriptions subscriptions_{queue_};

    // Everything a source did so far reaches the page only on the queue's next turns.
    std::vector<std::string> drained() {
        EXPECT_TRUE(page_->received.empty()) << "delivered within the change";
        queue_.runPending();
        return std::exchange(page_->received, {});
    }
};

TEST_F(SubscriptionsTest, EachRuleOfAPublishedValue) {
    const struct {
        Delivery rule;
        std::vector<std::string> delivered;
    } cases[] = {
        {Delivery::everyValue, {"1", "1", "2", "2", "3", "1"}},
        {Delivery::laterValues, {"1", "2", "2", "3", "1"}},
        {Delivery::distinctValues, {"1", "2", "3", "1"}},
        {Delivery::changes, {"2", "3", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        Publisher<int> source(1);
        subscriptions_.follow(source, c.rule, page_, [](RecordingPage& page, const int& value) {
            page.received.push_back(std::to_string(value));
        });
        for (const int value : {1, 2, 2, 3, 1}) {
            source.set(value);
        }
        EXPECT_EQ(drained(), c.delivered);
        subscriptions_.clear();
    }
}

TEST_F(SubscriptionsTest, MappedValuesAreComparedAfterMapping) {
    struct Settings {
        std::vector<std::string> blocklist;
        int idleMinutes = 3;
    };
    Publisher<Settings> settings(Settings{{"bank"}, 3});
    subscriptions_.follow(
        settings, [](const Settings& value) { return value.blocklist; }, Delivery::changes, page_,
        [](RecordingPage& page, const std::vector<std::string>& blocklist) {
            page.received.push_back(std::to_string(blocklist.size()));
        });
    settings.set({{"bank"}, 5});
    settings.set({{"bank", "mail"}, 5});
    settings.set({{"bank", "mail"}, 7});
    settings.set({{"bank"}, 7});
    EXPECT_EQ(drained(), (std::vector<std::string>{"2", "1"}));
}

TEST_F(SubscriptionsTest, ListsArriveAsSnapshotsWithTheirChange) {
    for (const Delivery rule : {Delivery::everyValue, Delivery::laterValues,
                                Delivery::distinctValues, Delivery::changes}) {
        SCOPED_TRACE(static_cast<int>(rule));
        ListPublisher<int> rows;
        rows.append(1);
        std::vector<ListSnapshot<int>> snapshots;
        auto recorder = std::make_shared<std::vector<ListSnapshot<int>>*>(&snapshots);
        subscriptions_.follow(rows, rule, recorder,
                              [](std::vector<ListSnapshot<int>>* list,
                                 const ListSnapshot<int>& snapshot) { list->push_back(snapshot); });
        rows.append(2);
        rows.assign({1, 2});
        rows.replace(0, 7);
        EXPECT_TRUE(snapshots.empty());
        queue_.runPending();

        std::vector<std::pair<std::vector<int>, ListChange>> seen;
        for (const auto& snapshot : snapshots) {
            seen.emplace_back(*snapshot.rows, snapshot.change);
        }
        std::vector<std::pair<std::vector<int>, ListChange>> expected;
        const bool withCurrent = rule == Delivery::everyValue || rule == Delivery::distinctValues;
        const bool withDuplicates = rule == Delivery::everyValue || rule == Delivery::laterValues;
        if (withCurrent) {
            expected.emplace_back(std::vector{1}, ListChange::reset());
        }
        expected.emplace_back(std::vector{1, 2}, ListChange::appended(1, 1));
        if (withDuplicates) {
            expected.emplace_back(std::vector{1, 2}, ListChange::unchanged());
        }
        expected.emplace_back(std::vector{7, 2}, ListChange::replaced(0));
        EXPECT_EQ(seen, expected);
        subscriptions_.clear();
    }
}

TEST_F(SubscriptionsTest, SignalsDeliverEveryEmissionAndNothingAtSubscription) {
    Emitter<const std::string&, int> events;
    subscriptions_.follow(events, page_,
                          [](RecordingPage& page, const std::string& name, const int& n) {
                              page.received.push_back(name + std::to_string(n));
                          });
    events.emit("a", 1);
    events.emit("a", 1);
    events.emit("b", 2);
    EXPECT_EQ(drained(), (std::vector<std::string>{"a1", "a1", "b2"}));
}

TEST_F(SubscriptionsTest, ForwardingAnnouncesEveryChangeOfEverySource) {
    Publisher<bool> signedIn(false);
    Publisher<std::optional<std::string>> lastError;
    ListPublisher<int> rows;
    Emitter<> changed;
    subscriptions_.forward(
        page_, [](RecordingPage& page) { page.received.push_back("changed"); }, signedIn, lastError,
        rows, changed);
    EXPECT_EQ(drained(), std::vector<std::string>{});
    signedIn.set(true);
    signedIn.set(true);
    lastError.set("offline");
    rows.append(1);
    changed.emit();
    EXPECT_EQ(drained(), std::vector<std::string>(5, "changed"));
}

TEST_F(SubscriptionsTest, AModelGoneOrUnsubscribedGetsNothingMore) {
    Publisher<int> source(1);
    subscriptions_.follow(source, Delivery::everyValue, page_,
                          [](RecordingPage& page, const int& value) {
                              page.received.push_back(std::to_string(value));
                          });
    source.set(2);
    // Values already under way still arrive; later ones do not.
    subscriptions_.clear();
    source.set(3);
    EXPECT_EQ(drained(), (std::vector<std::string>{"1", "2"}));

    subscriptions_.follow(source, Delivery::laterValues, page_,
                          [](RecordingPage& page, const int&) { page.received.push_back("late"); });
    source.set(4);
    const std::weak_ptr<RecordingPage> watched = page_;
    page_.reset();
    EXPECT_TRUE(watched.expired()) << "a subscription kept the model alive";
    EXPECT_EQ(queue_.runPending(), 1U);
    source.set(5);
    EXPECT_EQ(queue_.runPending(), 1U);
}

} // namespace
} // namespace larkvale
