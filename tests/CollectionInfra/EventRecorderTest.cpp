#include "CollectionInfra/EventRecorder.h"

#include "Core/Testing/InMemoryEventStore.h"
#include "Platform/ConnectionBag.h"
#include "Support/CollectionRig.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using Support::at;
using Kinds = std::vector<EventKind>;

Event event(EventKind kind, std::optional<std::string> app = std::nullopt,
            std::optional<Uuid> sessionIdentifier = std::nullopt) {
    return Event({.id = Uuid::random(),
                  .date = at("10:00:00"),
                  .timezone = "UTC",
                  .kind = kind,
                  .app = std::move(app),
                  .sessionIdentifier = sessionIdentifier});
}

Kinds kinds(const std::vector<Event>& events) {
    Kinds found;
    for (const Event& e : events) {
        found.push_back(e.kind);
    }
    return found;
}

class EventRecorderTest : public ::testing::Test {
protected:
    Support::CollectionRig rig;
    InMemoryEventStore store;
    EventRecorder recorder{rig.settingsProvider(), store, rig.queue};
};

TEST_F(EventRecorderTest, KeepsWhatTheSettingsAllowAndDropsARepeatedPresenceKind) {
    using enum EventKind;
    struct Step {
        Event event;
        std::function<void(AppSettings&)> before = {};
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Kinds kept;
    };
    auto off = [](EventType type) {
        return [type](AppSettings& s) { s.disabledEventTypes.insert(type); };
    };
    const Event musicStart = event(audioOutputStart, "Music");
    const std::vector<Case> cases = {
        {"any kind between two locks keeps both",
         {{event(screenLocked)}, {event(sessionEnd)}, {event(screenLocked)}},
         {screenLocked, sessionEnd, screenLocked}},
        {"two locks in a row keep one",
         {{event(screenLocked)}, {event(screenLocked)}},
         {screenLocked}},
        {"sleep, wake, sleep",
         {{event(slept)}, {event(woke)}, {event(slept)}},
         {slept, woke, slept}},
        {"two sleeps keep one", {{event(slept)}, {event(slept)}}, {slept}},
        {"non-presence kinds repeat freely",
         {{event(sessionStart, "Notes")}, {event(sessionStart, "Notes")}},
         {sessionStart, sessionStart}},
        {"a switched-off type is dropped",
         {{event(started)},
          {event(audioOutputStart, "Music"), off(EventType::audioOutput)},
          {event(audioOutputStop, "Music")},
          {event(displaySlept), off(EventType::displaySleep)}},
         {started}},
        {"types that cannot be switched off are kept",
         {{event(screenLocked), off(EventType::screenLock)},
          {event(slept), off(EventType::sleep)},
          {event(started), off(EventType::lifecycle)},
          {event(sessionEnd), off(EventType::sessions)}},
         {screenLocked, slept, started, sessionEnd}},
        {"a blocklisted app is dropped",
         {{event(sessionStart, "Secret Notes"),
           [](AppSettings& s) { s.blocklistTerms = {"secret"}; }},
          {event(sessionStart, "Mail")}},
         {sessionStart}},
        {"a stop blocklisted after its start is dropped",
         {{musicStart},
          {event(audioOutputStop, "Music", musicStart.id),
           [](AppSettings& s) { s.blocklistTerms = {"music"}; }}},
         {audioOutputStart}},
        {"the stop of a kept start outlives switching its type off",
         {{musicStart},
          {event(audioOutputStop, "Music", musicStart.id), off(EventType::audioOutput)},
          {event(audioOutputStop, "Music", musicStart.id)},
          {event(audioOutputStop, "Music", Uuid::random())}},
         {audioOutputStart, audioOutputStop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Support::CollectionRig world;
        InMemoryEventStore log;
        EventRecorder sink(world.settingsProvider(), log, world.queue);
        for (const Step& step : c.steps) {
            if (step.before) {
                step.before(world.settings);
            }
            const auto lastBefore = sink.lastEvent();
            const bool accepts = sink.accepts(step.event);
            sink.record(step.event);
            EXPECT_EQ(sink.lastEvent(), accepts ? std::optional(step.event) : lastBefore);
        }
        EXPECT_EQ(kinds(log.rows()), c.kept);
        EXPECT_EQ(kinds(sink.recentEvents().value()), c.kept);
    }
}

TEST_F(EventRecorderTest, TheSeedIsComparedWithTheFirstEventOfALaunch) {
    const Event stored = event(EventKind::screenLocked);
    EXPECT_TRUE(recorder.accepts(event(EventKind::screenLocked))) << "unseeded";
    recorder.seed(stored);
    EXPECT_FALSE(recorder.accepts(event(EventKind::screenLocked)));
    recorder.record(event(EventKind::screenLocked));
    EXPECT_TRUE(store.rows().empty());
    EXPECT_TRUE(recorder.recentEvents().value().empty()) << "the seed is not listed";
    EXPECT_EQ(recorder.lastEvent(), stored);
    recorder.seed(std::nullopt);
    EXPECT_TRUE(recorder.accepts(event(EventKind::screenLocked)));
}

TEST_F(EventRecorderTest, RecentEventsHoldTheLastThousandWithOneChangePerEvent) {
    std::vector<ListChange> changes;
    const Connection connection = recorder.recentEvents().changed.connect(
        [&](const ListUpdate<Event>& update) { changes.push_back(update.change); });
    std::vector<Event> recorded;
    for (int i = 0; i < 1001; ++i) {
        recorded.push_back(event(EventKind::sessionStart, "App " + std::to_string(i)));
        recorder.record(recorded.back());
    }
    const auto& recent = recorder.recentEvents().value();
    ASSERT_EQ(recent.size(), EventRecorder::recentEventsLimit);
    EXPECT_EQ(recent.front(), recorded[1]);
    EXPECT_EQ(recent.back(), recorded[1000]);
    EXPECT_EQ(changes.size(), 1001U);
    EXPECT_EQ(changes[999], ListChange::appended(999, 1));
    EXPECT_EQ(changes[1000], ListChange::reset());
    EXPECT_EQ(store.rows().size(), 1001U) << "the log keeps every event";
}

TEST_F(EventRecorderTest, ASubscriberFindsTheEventStoredListedAndLast) {
    int told = 0;
    const Connection connection = recorder.eventPublisher().connect([&](const Event& e) {
        ++told;
        EXPECT_EQ(store.rows().back(), e);
        EXPECT_EQ(recorder.recentEvents().value().back(), e);
        EXPECT_EQ(recorder.lastEvent(), e);
    });
    recorder.record(event(EventKind::started));
    recorder.record(event(EventKind::slept));
    recorder.record(event(EventKind::slept));
    EXPECT_EQ(told, 2) << "only kept events are sent";
}

// A subscriber may answer an event with another (the activity logger does), or leave; every
// subscriber still hears each event once, in the order the events were recorded.
TEST_F(EventRecorderTest, SubscribersThatRecordOrDisconnectWhileToldKeepTheOrder) {
    std::vector<std::string> heard;
    ConnectionBag connections;
    Connection leaving;
    Connection leavingLater;
    connections.add(recorder.eventPublisher().connect([&](const Event& e) {
        heard.push_back("answering " + std::string(rawValue(e.kind)));
        if (e.kind == EventKind::slept) {
            recorder.record(event(EventKind::audioOutputStop, "Music"));
            recorder.record(event(EventKind::sessionEnd));
        }
    }));
    leaving = recorder.eventPublisher().connect([&](const Event& e) {
        heard.push_back("leaving " + std::string(rawValue(e.kind)));
        leaving.disconnect();
        leavingLater.disconnect();
    });
    leavingLater = recorder.eventPublisher().connect(
        [&](const Event& e) { heard.push_back("later " + std::string(rawValue(e.kind))); });
    connections.add(recorder.recentEvents().changed.connect([&](const ListUpdate<Event>& u) {
        if (u.rows.back().kind == EventKind::sessionEnd) {
            recorder.record(event(EventKind::woke));
        }
    }));
    connections.add(recorder.eventPublisher().connect(
        [&](const Event& e) { heard.push_back("last " + std::string(rawValue(e.kind))); }));

    recorder.record(event(EventKind::slept));

    EXPECT_EQ(heard, (std::vector<std::string>{
                         "answering slept",
                         "leaving slept",
                         "last slept",
                         "answering audio_output_stop",
                         "last audio_output_stop",
                         "answering session_end",
                         "last session_end",
                         "answering woke",
                         "last woke",
                     }));
    EXPECT_EQ(kinds(store.rows()), kinds(recorder.recentEvents().value()));
    EXPECT_EQ(kinds(store.rows()), (Kinds{EventKind::slept, EventKind::audioOutputStop,
                                          EventKind::sessionEnd, EventKind::woke}));
}

} // namespace
} // namespace larkvale
