#include "Core/SessionLedger.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using std::nullopt;

const Date tenOClock = dateFromUnixSeconds(1717236000); // 2024-06-01T10:00:00Z
const Date ledgerNow = tenOClock + std::chrono::hours(5);

Date afterTenOClock(int minutes, int seconds = 0) {
    return tenOClock + std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
}

Uuid numberedId(std::uint8_t n) {
    Uuid::Bytes bytes{};
    bytes[15] = n;
    return Uuid(bytes);
}

// Sessions have fixed ids; the events that close them and logging events random ones.
const Uuid sessionA = numberedId(1);
const Uuid sessionB = numberedId(2);
const Uuid sessionC = numberedId(3);

Event ledgerEvent(Uuid eventId, Date date, EventKind kind, std::optional<std::string> app = nullopt,
                  std::optional<Uuid> closes = nullopt) {
    return Event({.id = eventId,
                  .date = date,
                  .timezone = "UTC",
                  .kind = kind,
                  .app = app,
                  .sessionIdentifier = closes});
}

Event sessionStartEvent(Uuid session, Date date) {
    auto start = ledgerEvent(session, date, EventKind::sessionStart, "Xcode");
    start.startReason = SessionStartReason::windowSwitch;
    return start;
}

Event sessionEndEvent(Uuid session, Date date,
                      std::optional<SessionEndReason> reason = SessionEndReason::focusChange) {
    auto end = ledgerEvent(Uuid::random(), date, EventKind::sessionEnd, nullopt, session);
    end.endReason = reason;
    return end;
}

Event loggingEvent(EventKind kind, Date date) {
    return ledgerEvent(Uuid::random(), date, kind);
}

Event mediaStart(MediaStream stream, Uuid session, Date date,
                 std::optional<std::string> app = "Music") {
    return ledgerEvent(session, date, startKind(stream), std::move(app));
}

Event mediaStop(MediaStream stream, Uuid session, Date date) {
    return ledgerEvent(Uuid::random(), date, stopKind(stream), "Music", session);
}

// The constructor drops an empty name, but a row read back from the log may still carry one.
Event readBackWithEmptyApp(Event event) {
    event.app = "";
    return event;
}

SessionMinute ledgerMinute(Uuid session, Date start, std::int64_t interactionSamples) {
    SessionMinute row(session, start, "UTC", "device");
    row.interactionSampleCount = interactionSamples;
    return row;
}

/// What a case checks of each session: which one it is and how it ended.
struct Ending {
    Uuid id;
    std::optional<Date> end;
    std::optional<SessionEndReason> endReason;

    bool operator==(const Ending&) const = default;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.id.string() << " end "
         << (ending.end ? std::to_string(unixSeconds(*ending.end) - unixSeconds(tenOClock))
                        : "open")
         << (ending.endReason ? " " + std::string(rawValue(*ending.endReason)) : "");
}

std::vector<Ending> endings(const std::vector<FocusSession>& sessions) {
    std::vector<Ending> result;
    for (const auto& session : sessions) {
        result.push_back({session.id, session.end, session.endReason});
    }
    return result;
}

struct FocusCase {
    const char* name;
    std::vector<Event> events;
    std::vector<SessionMinute> minutes;
    std::vector<Ending> expected;
};

TEST(SessionLedger, FocusSessionsEndByTheFirstSessionEndElseByBoundariesAndMinutes) {
    const auto focusChange = SessionEndReason::focusChange;
    const std::vector<FocusCase> cases = {
        {"no events", {}, {ledgerMinute(sessionA, afterTenOClock(0), 60)}, {}},
        {"a lone start stays open",
         {sessionStartEvent(sessionA, afterTenOClock(0))},
         {},
         {{sessionA, nullopt, nullopt}}},
        {"a later stop closes it at its start when it has no minutes",
         {sessionStartEvent(sessionA, afterTenOClock(0)),
          loggingEvent(EventKind::stopped, afterTenOClock(5))},
         {},
         {{sessionA, afterTenOClock(0), nullopt}}},
        {"a later stop closes it at its last observed second, whatever the minutes' order",
         {sessionStartEvent(sessionA, afterTenOClock(0)),
          loggingEvent(EventKind::stopped, afterTenOClock(5))},
         {ledgerMinute(sessionA, afterTenOClock(1), 12),
          ledgerMinute(sessionA, afterTenOClock(0), 90)},
         {{sessionA, afterTenOClock(1, 12), nullopt}}},
        {"a whole minute counts at most 60 observed seconds",
         {sessionStartEvent(sessionA, afterTenOClock(0)),
          loggingEvent(EventKind::started, afterTenOClock(9))},
         {ledgerMinute(sessionA, afterTenOClock(5), 90)},
         {{sessionA, afterTenOClock(6), nullopt}}},
        {"a boundary before the start does not hide a later one",
         {loggingEvent(EventKind::stopped, afterTenOClock(0)),
          sessionStartEvent(sessionA, afterTenOClock(1)),
          loggingEvent(EventKind::started, afterTenOClock(5))},
         {ledgerMinute(sessionA, afterTenOClock(1), 30)},
         {{sessionA, afterTenOClock(1, 30), nullopt}}},
        {"a boundary at the start's own date leaves it open",
         {loggingEvent(EventKind::started, afterTenOClock(0)),
          sessionStartEvent(sessionA, afterTenOClock(0))},
         {ledgerMinute(sessionA, afterTenOClock(0), 30)},
         {{sessionA, nullopt, nullopt}}},
        {"an earlier start without an end runs to its minutes, past the next start",
         {sessionStartEvent(sessionA, afterTenOClock(0)),
          sessionStartEvent(sessionB, afterTenOClock(1))},
         {ledgerMinute(sessionA, afterTenOClock(2), 30),
          ledgerMinute(sessionB, afterTenOClock(1), 60)},
         {{sessionA, afterTenOClock(2, 30), nullopt}, {sessionB, nullopt, nullopt}}},
        {"minutes observed before the start never end it before its start",
         {sessionStartEvent(sessionA, afterTenOClock(5)),
          loggingEvent(EventKind::stopped, afterTenOClock(9))},
         {ledgerMinute(sessionA, afterTenOClock(1), 60)},
         {{sessionA, afterTenOClock(5), nullopt}}},
        {"an earlier start without an end or minutes ends at its start",
         {sessionStartEvent(sessionA, afterTenOClock(0)),
          sessionStartEvent(sessionB, afterTenOClock(1))},
         {},
         {{sessionA, afterTenOClock(0), nullopt}, {sessionB, nullopt, nullopt}}},
        {"minutes never move an end that a session_end gives",
         {sessionStartEvent(sessionA, afterTenOClock(0)),
          sessionEndEvent(sessionA, afterTenOClock(1), nullopt),
          sessionStartEvent(sessionB, afterTenOClock(1)),
          sessionEndEvent(sessionB, afterTenOClock(2))},
         {ledgerMinute(sessionA, afterTenOClock(3), 60),
          ledgerMinute(sessionB, afterTenOClock(4), 60)},
         {{sessionA, afterTenOClock(1), nullopt}, {sessionB, afterTenOClock(2), focusChange}}},
        {"the earliest of two session_ends wins, whatever the input order",
         {sessionStartEvent(sessionA, afterTenOClock(0)),
          sessionEndEvent(sessionA, afterTenOClock(4), SessionEndReason::loggingStopped),
          sessionEndEvent(sessionA, afterTenOClock(2), SessionEndReason::screenLocked)},
         {},
         {{sessionA, afterTenOClock(2), SessionEndReason::screenLocked}}},
        {"an end before the start is kept as it is",
         {sessionStartEvent(sessionA, afterTenOClock(5)),
          sessionEndEvent(sessionA, afterTenOClock(3))},
         {},
         {{sessionA, afterTenOClock(3), focusChange}}},
        {"a damaged minute's negative count moves the end back, never before the start",
         {sessionStartEvent(sessionA, afterTenOClock(0)),
          sessionStartEvent(sessionB, afterTenOClock(1)),
          loggingEvent(EventKind::stopped, afterTenOClock(5))},
         {ledgerMinute(sessionA, afterTenOClock(2), -30),
          ledgerMinute(sessionB, afterTenOClock(3), std::numeric_limits<std::int64_t>::min())},
         {{sessionA, afterTenOClock(1, 30), nullopt}, {sessionB, afterTenOClock(1), nullopt}}},
        {"minutes at the clock's end stop there",
         {sessionStartEvent(sessionA, Date::max() - std::chrono::seconds(90)),
          sessionStartEvent(sessionB, Date::max())},
         {ledgerMinute(sessionA, Date::max() - std::chrono::seconds(30), 60)},
         {{sessionA, Date::max(), nullopt}, {sessionB, nullopt, nullopt}}},
        {"an end naming another session closes nothing here",
         {sessionStartEvent(sessionA, afterTenOClock(0)),
          sessionEndEvent(sessionC, afterTenOClock(1)),
          sessionStartEvent(sessionB, afterTenOClock(2))},
         {},
         {{sessionA, afterTenOClock(0), nullopt}, {sessionB, nullopt, nullopt}}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(
            endings(SessionLedger::focusSessions(testCase.events, testCase.minutes, ledgerNow)),
            testCase.expected)
            << testCase.name;
    }
}

TEST(SessionLedger, FocusSessionsTakeWhatHadFocusAndWhyFromTheirStart) {
    auto plain = sessionStartEvent(sessionA, afterTenOClock(0));
    plain.title = "main.cpp";
    plain.urlHost = ""; // read back from a row that kept an empty text
    plain.startReason = nullopt;
    auto blocked = sessionStartEvent(sessionB, afterTenOClock(1));
    blocked.isBlocked = true;
    blocked.startReason = SessionStartReason::resumed;

    const auto sessions = SessionLedger::focusSessions(std::vector{plain, blocked}, {}, ledgerNow);

    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].fields, FocusFields("Xcode", "main.cpp", nullopt, nullopt));
    EXPECT_EQ(sessions[0].app(), "Xcode");
    EXPECT_FALSE(sessions[0].isBlocked);
    EXPECT_EQ(sessions[0].startReason, SessionStartReason::appSwitch);
    EXPECT_EQ(sessions[1].fields, FocusFields::empty);
    EXPECT_TRUE(sessions[1].isBlocked);
    EXPECT_EQ(sessions[1].startReason, SessionStartReason::resumed);
}

TEST(SessionLedger, InputOrderMattersOnlyBetweenEqualDates) {
    const std::vector<Event> events = {
        sessionStartEvent(sessionA, afterTenOClock(0)),
        sessionStartEvent(sessionB, afterTenOClock(1)),
        sessionStartEvent(sessionC, afterTenOClock(1)),
        sessionEndEvent(sessionB, afterTenOClock(1)),
        sessionEndEvent(sessionB, afterTenOClock(2)),
        mediaStart(MediaStream::video, numberedId(4), afterTenOClock(0)),
        mediaStart(MediaStream::audioOutput, numberedId(5), afterTenOClock(0)),
    };
    const auto focus = SessionLedger::focusSessions(events, {}, ledgerNow);
    const auto media = SessionLedger::mediaSessions(events, ledgerNow);
    ASSERT_EQ(endings(focus),
              (std::vector<Ending>{{sessionA, afterTenOClock(0), nullopt},
                                   {sessionB, afterTenOClock(1), SessionEndReason::focusChange},
                                   {sessionC, nullopt, nullopt}}));
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0].id, numberedId(4));

    auto rotated = events;
    std::rotate(rotated.begin(), rotated.begin() + 3, rotated.end());
    EXPECT_EQ(SessionLedger::focusSessions(rotated, {}, ledgerNow), focus);
    EXPECT_EQ(SessionLedger::mediaSessions(rotated, ledgerNow), media);

    // Reversed, b and c (equal dates) swap, so c is no longer the last start; b's later end
    // now comes first in the input, but the earlier one still wins.
    auto reversed = events;
    std::ranges::reverse(reversed);
    EXPECT_EQ(endings(SessionLedger::focusSessions(reversed, {}, ledgerNow)),
              (std::vector<Ending>{{sessionA, afterTenOClock(0), nullopt},
                                   {sessionC, afterTenOClock(1), nullopt},
                                   {sessionB, afterTenOClock(1), SessionEndReason::focusChange}}));
    const auto reversedMedia = SessionLedger::mediaSessions(reversed, ledgerNow);
    ASSERT_EQ(reversedMedia.size(), 2u);
    EXPECT_EQ(reversedMedia[0].id, numberedId(5));

    // Enough equal dates that an unstable sort would show.
    std::vector<Event> sameSecond;
    std::vector<Ending> expected;
    for (std::uint8_t n = 40; n > 0; --n) {
        sameSecond.push_back(sessionStartEvent(numberedId(n), afterTenOClock(0)));
        expected.push_back(
            {numberedId(n), n == 1 ? std::nullopt : std::optional(afterTenOClock(0)), nullopt});
    }
    EXPECT_EQ(endings(SessionLedger::focusSessions(sameSecond, {}, ledgerNow)), expected);
}

struct MediaEnding {
    Uuid id;
    MediaStream stream;
    std::optional<Date> end;

    bool operator==(const MediaEnding&) const = default;
};

void PrintTo(const MediaEnding& ending, std::ostream* out) {
    *out << ending.id.string() << " " << rawValue(ending.stream) << " end "
         << (ending.end ? std::to_string(unixSeconds(*ending.end) - unixSeconds(tenOClock))
                        : "open");
}

struct MediaCase {
    const char* name;
    std::vector<Event> events;
    std::vector<MediaEnding> expected;
};

TEST(SessionLedger, MediaSessionsCloseOnlyAtTheirOwnStopOrTheNextLoggingStart) {
    using enum MediaStream;
    const std::vector<MediaCase> cases = {
        {"a stop naming the start closes it",
         {mediaStart(audioOutput, sessionA, afterTenOClock(0)),
          mediaStop(audioOutput, sessionA, afterTenOClock(3))},
         {{sessionA, audioOutput, afterTenOClock(3)}}},
        {"the first of two stops wins",
         {mediaStart(audioInput, sessionA, afterTenOClock(0)),
          mediaStop(audioInput, sessionA, afterTenOClock(5)),
          mediaStop(audioInput, sessionA, afterTenOClock(4))},
         {{sessionA, audioInput, afterTenOClock(4)}}},
        {"a stop of another stream still closes the start it names",
         {mediaStart(video, sessionA, afterTenOClock(0)),
          mediaStop(audioOutput, sessionA, afterTenOClock(2))},
         {{sessionA, video, afterTenOClock(2)}}},
        {"a stop before the start is kept as it is",
         {mediaStart(video, sessionA, afterTenOClock(5)),
          mediaStop(video, sessionA, afterTenOClock(1))},
         {{sessionA, video, afterTenOClock(1)}}},
        {"a stop naming another session closes nothing",
         {mediaStart(audioOutput, sessionA, afterTenOClock(0)),
          mediaStop(audioOutput, sessionB, afterTenOClock(1)),
          mediaStart(audioOutput, sessionC, afterTenOClock(2))},
         {{sessionA, audioOutput, nullopt}, {sessionC, audioOutput, nullopt}}},
        {"a stopped logging leaves it open",
         {mediaStart(audioOutput, sessionA, afterTenOClock(0)),
          loggingEvent(EventKind::stopped, afterTenOClock(1))},
         {{sessionA, audioOutput, nullopt}}},
        {"the next logging start closes it",
         {mediaStart(audioOutput, sessionA, afterTenOClock(0)),
          loggingEvent(EventKind::stopped, afterTenOClock(1)),
          loggingEvent(EventKind::started, afterTenOClock(2)),
          loggingEvent(EventKind::started, afterTenOClock(3))},
         {{sessionA, audioOutput, afterTenOClock(2)}}},
        {"a logging start at the start's own date is not after it",
         {loggingEvent(EventKind::started, afterTenOClock(0)),
          mediaStart(audioOutput, sessionA, afterTenOClock(0))},
         {{sessionA, audioOutput, nullopt}}},
        {"starts without an application give no session",
         {mediaStart(audioOutput, sessionA, afterTenOClock(0), nullopt),
          mediaStart(video, sessionB, afterTenOClock(1)),
          readBackWithEmptyApp(mediaStart(audioInput, sessionC, afterTenOClock(2)))},
         {{sessionB, video, nullopt}}},
        {"focus events are not media sessions",
         {sessionStartEvent(sessionA, afterTenOClock(0)),
          sessionEndEvent(sessionA, afterTenOClock(1))},
         {}},
    };
    for (const auto& testCase : cases) {
        std::vector<MediaEnding> actual;
        for (const auto& session : SessionLedger::mediaSessions(testCase.events, ledgerNow)) {
            EXPECT_EQ(session.app, "Music") << testCase.name;
            EXPECT_EQ(session.start,
                      std::ranges::find(testCase.events, session.id, &Event::id)->date)
                << testCase.name;
            actual.push_back({session.id, session.stream, session.end});
        }
        EXPECT_EQ(actual, testCase.expected) << testCase.name;
    }
}

TEST(SessionLedger, OpenSessionsEndAtNowButNeverBeforeTheirStart) {
    auto focus = SessionLedger::focusSessions(
        std::vector{sessionStartEvent(sessionA, afterTenOClock(10))}, {}, ledgerNow)[0];
    EXPECT_TRUE(focus.isOpen());
    EXPECT_EQ(focus.endAssumingNow(afterTenOClock(12)), afterTenOClock(12));
    EXPECT_EQ(focus.endAssumingNow(afterTenOClock(8)), afterTenOClock(10));
    EXPECT_EQ(focus.duration(afterTenOClock(12)), Seconds(120));
    EXPECT_EQ(focus.duration(afterTenOClock(8)), Seconds(0));
    focus.end = afterTenOClock(11);
    EXPECT_EQ(focus.duration(afterTenOClock(20)), Seconds(60));

    const auto playing = SessionLedger::mediaSessions(
        std::vector{mediaStart(MediaStream::video, sessionB, afterTenOClock(10))}, ledgerNow)[0];
    EXPECT_TRUE(playing.covers(afterTenOClock(10), afterTenOClock(12)));
    EXPECT_TRUE(playing.covers(afterTenOClock(11, 59), afterTenOClock(12)));
    EXPECT_FALSE(playing.covers(afterTenOClock(12), afterTenOClock(12)));
    EXPECT_FALSE(playing.covers(afterTenOClock(9, 59), afterTenOClock(12)));
    EXPECT_FALSE(playing.covers(afterTenOClock(10), afterTenOClock(8)))
        << "an open session seen before it began is empty";
}

} // namespace
} // namespace larkvale
