#include "Core/Event.h"

#include "Core/JSONCoding.h"
#include "FixtureLines.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace larkvale {
namespace {

using std::nullopt;
using testing::fixtureDate;

Uuid uuid(std::string_view text) {
    return *Uuid::parse(text);
}

const Uuid someEventId = uuid("3F2504E0-4F89-41D3-9A0C-0305E82C3301");

Event started() {
    return Event({.id = someEventId, .date = fixtureDate, .kind = EventKind::started});
}

template <class E, class Keep> std::vector<E> casesWhere(Keep keep) {
    std::vector<E> kept;
    for (const auto value : allCases<E>()) {
        if (keep(value)) {
            kept.push_back(value);
        }
    }
    return kept;
}

TEST(Event, FixtureLinesAreWrittenByteForByteAndReadBack) {
    const std::vector<Event> everyField = {
        Event({.id = someEventId,
               .date = fixtureDate,
               .timezone = "Europe/Berlin",
               .kind = EventKind::sessionStart,
               .app = "Numbers",
               .title = "Budget 2024/Q3 \"draft\" – Numbers",
               .urlHost = "docs.example.com",
               .documentPath = "/Users/anna/Documents/Budget 2024.numbers",
               .sessionIdentifier = uuid("9b1deb4d-3b7d-4bad-9bdd-2b0d7b3dcb6d"),
               .startReason = SessionStartReason::windowSwitch,
               .endReason = SessionEndReason::focusChange,
               .isBlocked = true}),
        Event({.id = uuid("6BA7B810-9DAD-41D1-80B4-00C04FD430C8"),
               .date = dateFromUnixSeconds(1717243780),
               .timezone = "Europe/Berlin",
               .kind = EventKind::sessionEnd,
               .app = "Numbers",
               .sessionIdentifier = someEventId,
               .endReason = SessionEndReason::screenLocked}),
        Event({.id = uuid("1B4E28BA-2FA1-41D2-883F-0016D3CCA427"),
               .date = dateFromUnixSeconds(1717243780),
               .kind = EventKind::screenLocked}),
    };
    // A blocked session start carries no focus texts and keeps only its flag.
    const std::vector<Event> blocked = {
        Event({.id = uuid("7C9E6679-7425-40DE-944B-E07FC1F90AE7"),
               .date = dateFromUnixSeconds(1717243800),
               .timezone = "Europe/Berlin",
               .kind = EventKind::sessionStart,
               .startReason = SessionStartReason::appSwitch,
               .isBlocked = true}),
    };
    for (const auto& [name, events] : {std::pair{"event-every-field.jsonl", &everyField},
                                       std::pair{"event-blocked-session-start.jsonl", &blocked}}) {
        const auto lines = testing::fixture(name);
        EXPECT_EQ(testing::jsonLines(*events), lines) << name;
        EXPECT_EQ(testing::decodeLines<Event>(lines), *events) << name;
    }
}

TEST(Event, DatesAreWrittenFlooredToTheWholeSecond) {
    auto event = started();
    event.date = dateFromUnixSeconds(1717243512.75);
    const auto line = JSONCoding::encode(event);
    EXPECT_NE(line.find(R"("date":"2024-06-01T12:05:12Z")"), std::string::npos) << line;
    EXPECT_EQ(JSONCoding::decode<Event>(line), started());

    event.date = dateFromUnixSeconds(-0.5);
    EXPECT_NE(JSONCoding::encode(event).find(R"("date":"1969-12-31T23:59:59Z")"),
              std::string::npos);
}

TEST(Event, ConstructorStoresEmptyFocusTextsAsAbsentButReadingKeepsThem) {
    const Event built({.id = someEventId,
                       .date = fixtureDate,
                       .timezone = "",
                       .kind = EventKind::sessionStart,
                       .app = "",
                       .title = " ",
                       .documentPath = "",
                       .startReason = SessionStartReason::appSwitch});
    EXPECT_EQ(built.app, nullopt);
    EXPECT_EQ(built.title, " ");
    EXPECT_EQ(built.documentPath, nullopt);
    EXPECT_EQ(built.timezone, "");
    EXPECT_EQ(JSONCoding::encode(built),
              R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z",)"
              R"("timezone":"","kind":"session_start","title":" ","startReason":"app_switch"})");

    const auto read = JSONCoding::decode<Event>(std::string_view(
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z",)"
        R"("kind":"session_start","app":"","urlHost":""})"));
    EXPECT_EQ(read.app, "");
    EXPECT_EQ(read.urlHost, "");
    EXPECT_EQ(read.focusFields(), FocusFields::empty);
}

TEST(Event, ConstructorMakesTextsValidUtf8SoTheLineReadsBack) {
    const Event event({.id = someEventId,
                       .date = fixtureDate,
                       .timezone = "Europe/\xff",
                       .kind = EventKind::sessionStart,
                       .app = "Fi\xc3nder",
                       .title = "caf\xc3\xa9 \xed\xa0\x80",
                       .urlHost = "host\x80",
                       .documentPath = "/tmp/\xf0\x9f\x98",
                       .startReason = SessionStartReason::appSwitch});
    EXPECT_EQ(event.timezone, "Europe/\xef\xbf\xbd");
    EXPECT_EQ(event.app, "Fi\xef\xbf\xbdnder");
    EXPECT_EQ(event.title, "caf\xc3\xa9 \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(JSONCoding::decode<Event>(JSONCoding::encode(event)), event);
}

TEST(Event, TextSetLaterIsWrittenCleanedSoTheLineStillReadsBack) {
    Event event({.id = someEventId,
                 .date = fixtureDate,
                 .timezone = "UTC",
                 .kind = EventKind::sessionStart,
                 .app = "Finder",
                 .startReason = SessionStartReason::appSwitch});
    event.timezone = "Europe/\xff";
    event.title = "caf\xc3";
    event.documentPath = "/tmp/\xed\xa0\x80";
    const Event read = JSONCoding::decode<Event>(JSONCoding::encode(event));
    EXPECT_EQ(read.timezone, "Europe/\xef\xbf\xbd");
    EXPECT_EQ(read.title, "caf\xef\xbf\xbd");
    EXPECT_EQ(read.documentPath, "/tmp/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(read.app, "Finder");
}

TEST(Event, ReadingDefaultsMissingOrNullOptionalsAndIgnoresUnknownKeys) {
    auto screensaver = started();
    screensaver.kind = EventKind::screensaverStopped;
    const struct {
        const char* line;
        Event expected;
    } cases[] = {
        {R"({"id":"3f2504e0-4f89-41d3-9a0c-0305e82c3301","date":"2024-06-01T14:05:12+02:00",)"
         R"("kind":"started"})",
         started()},
        {R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z",)"
         R"("kind":"started","timezone":null,"app":null,"title":null,"urlHost":null,)"
         R"("documentPath":null,"sessionIdentifier":null,"startReason":null,"endReason":null,)"
         R"("isBlocked":null})",
         started()},
        {R"({"isBlocked":false,"extra":{"nested":[1,"x"]},"kind":"started",)"
         R"("date":"2024-06-01T12:05:12Z","id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301"})",
         started()},
        {R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z",)"
         R"("kind":"screensaver_stopped"})",
         screensaver},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSONCoding::decode<Event>(std::string_view(c.line)), c.expected) << c.line;
    }
}

TEST(Event, ReadingRejectsMissingOrInvalidRequiredAndPresentKeys) {
    const char* rejected[] = {
        R"({"date":"2024-06-01T12:05:12Z","kind":"started"})",
        R"({"id":null,"date":"2024-06-01T12:05:12Z","kind":"started"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","kind":"started"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z"})",
        R"({"id":"3F2504E0-4F89-41D3","date":"2024-06-01T12:05:12Z","kind":"started"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12.500Z",)"
        R"("kind":"started"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12",)"
        R"("kind":"started"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":1717243512,"kind":"started"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z",)"
        R"("kind":"focus_change"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z",)"
        R"("kind":"Started"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z",)"
        R"("kind":"session_end","sessionIdentifier":"none"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z",)"
        R"("kind":"session_start","startReason":"focus_change"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z",)"
        R"("kind":"session_end","endReason":"app_switch"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z",)"
        R"("kind":"started","isBlocked":"true"})",
        R"({"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","date":"2024-06-01T12:05:12Z",)"
        R"("kind":"started","app":5})",
        R"(["3F2504E0-4F89-41D3-9A0C-0305E82C3301"])",
    };
    for (const char* line : rejected) {
        EXPECT_THROW(JSONCoding::decode<Event>(std::string_view(line)), Json::DecodingError)
            << line;
    }
}

TEST(EventVocabulary, KindsBelongToTheirTypesInDeclaredOrder) {
    using K = EventKind;
    const std::vector<std::pair<EventType, std::vector<K>>> expected = {
        {EventType::lifecycle, {K::started, K::stopped}},
        {EventType::sessions, {K::sessionStart, K::sessionEnd}},
        {EventType::windowSwitches, {}},
        {EventType::titleChanges, {}},
        {EventType::screenLock, {K::screenLocked, K::screenUnlocked}},
        {EventType::sleep, {K::slept, K::woke}},
        {EventType::displaySleep, {K::displaySlept, K::displayWoke}},
        {EventType::screensaver, {K::screensaverStarted, K::screensaverStopped}},
        {EventType::audioOutput, {K::audioOutputStart, K::audioOutputStop}},
        {EventType::audioInput, {K::audioInputStart, K::audioInputStop}},
        {EventType::video, {K::videoStart, K::videoStop}},
    };
    ASSERT_EQ(expected.size(), caseCount<EventType>());
    for (const auto& [type, kinds] : expected) {
        const auto actual = larkvale::kinds(type);
        EXPECT_EQ(std::vector<K>(actual.begin(), actual.end()), kinds) << rawValue(type);
    }

    EXPECT_EQ(
        casesWhere<K>(isPresence),
        (std::vector<K>{K::screenLocked, K::screenUnlocked, K::slept, K::woke, K::displaySlept,
                        K::displayWoke, K::screensaverStarted, K::screensaverStopped}));
    EXPECT_EQ(casesWhere<K>(isMediaStart),
              (std::vector<K>{K::audioOutputStart, K::audioInputStart, K::videoStart}));
    EXPECT_EQ(casesWhere<K>(isMediaStop),
              (std::vector<K>{K::audioOutputStop, K::audioInputStop, K::videoStop}));
    for (const auto stream : allCases<MediaStream>()) {
        EXPECT_EQ(mediaStream(startKind(stream)), stream);
        EXPECT_EQ(mediaStream(stopKind(stream)), stream);
    }
    EXPECT_EQ(startKind(MediaStream::audioInput), K::audioInputStart);
    EXPECT_EQ(mediaStream(K::sessionStart), nullopt);
}

TEST(EventVocabulary, TypesThatCanBeSwitchedOffAndTheirLabels) {
    using T = EventType;
    EXPECT_EQ(casesWhere<T>([](T type) { return !canBeDisabled(type); }),
              (std::vector<T>{T::lifecycle, T::sessions, T::screenLock, T::sleep}));
    EXPECT_EQ(casesWhere<T>([](T type) { return requiresAccessibility(type); }),
              (std::vector<T>{T::windowSwitches, T::titleChanges}));
    EXPECT_EQ(fromRawValue<T>("windowSwitches"), T::windowSwitches);
    EXPECT_EQ(id(T::displaySleep), "displaySleep");
    EXPECT_EQ(displayName(T::windowSwitches), "Window switches start sessions");
    EXPECT_EQ(displayName(T::audioInput), "Microphone");

    EXPECT_EQ(eventType(SessionStartReason::windowSwitch), T::windowSwitches);
    EXPECT_EQ(eventType(SessionStartReason::titleChange), T::titleChanges);
    EXPECT_EQ(eventType(SessionStartReason::resumed), nullopt);

    // Same raw text, different vocabularies.
    EXPECT_EQ(fromRawValue<SessionEndReason>("screensaver_started"),
              SessionEndReason::screensaverStarted);
    EXPECT_EQ(fromRawValue<EventKind>("screensaver_started"), EventKind::screensaverStarted);
    EXPECT_EQ(fromRawValue<SessionEndReason>("screensaver_stopped"), nullopt);
    EXPECT_EQ(rawValue(SessionEndReason::loggingStopped), "logging_stopped");
    EXPECT_EQ(rawValue(SessionStartReason::loggingStarted), "logging_started");
    EXPECT_EQ(rawValue(MediaStream::audioOutput), "audio_output");
}

TEST(FocusFields, EmptyTextsBecomeAbsentAndSearchKeepsFieldOrder) {
    const FocusFields fields("", "Quarterly plan", nullopt, "/Users/anna/plan.txt");
    EXPECT_EQ(fields.app, nullopt);
    EXPECT_EQ(fields.searchableValues(),
              (std::vector<std::string>{"Quarterly plan", "/Users/anna/plan.txt"}));
    EXPECT_EQ(FocusFields::empty.searchableValues(), std::vector<std::string>{});
    EXPECT_EQ(FocusFields(" ", nullopt, nullopt, nullopt).app, " ");
    EXPECT_EQ(FocusFields("", "", "", ""), FocusFields::empty);
}

} // namespace
} // namespace larkvale
