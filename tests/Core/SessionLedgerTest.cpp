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
const Date now = tenOClock + std::chrono::hours(5);

Date at(int minutes, int seconds = 0) {
    return tenOClock + std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
}

Uuid id(std::uint8_t n) {
    Uuid::Bytes bytes{};
    bytes[15] = n;
    return Uuid(bytes);
}

// Sessions have fixed ids; the events that close them and logging events random ones.
const Uuid a = id(1);
const Uuid b = id(2);
const Uuid c = id(3);

Event event(Uuid eventId, Date date, EventKind kind, std::optional<std::string> app = nullopt,
            std::optional<Uuid> closes = nullopt) {
    return Event({.id = eventId,
                  .date = date,
                  .timezone = "UTC",
                  .kind = kind,
                  .app = app,
                  .sessionIdentifier = closes});
}

Event sessionStart(Uuid session, Date date) {
    auto start = event(session, date, EventKind::sessionStart, "Xcode");
    start.startReason = SessionStartReason::windowSwitch;
    return start;
}

Event sessionEnd(Uuid session, Date date,
                 std::optional<SessionEndReason> reason = SessionEndReason::focusChange) {
    auto end = event(Uuid::random(), date, EventKind::sessionEnd, nullopt, session);
    end.endReason = reason;
    return end;
}

Event logging(EventKind kind, Date date) {
    return event(Uuid::random(), date, kind);
}

Event mediaStart(MediaStream stream, Uuid session, Date date,
                 std::optional<std::string> app = "Music") {
    return event(session, date, startKind(stream), std::move(app));
}

Event mediaStop(MediaStream stream, Uuid session, Date date) {
    return event(Uuid::random(), date, stopKind(stream), "Music", session);
}

// The constructor drops an empty name, but a row read back from the log may still carry one.
Event readBackWithEmptyApp(Event event) {
    event.app = "";
    return event;
}

SessionMinute minute(Uuid session, Date start, std::int64_t interactionSamples) {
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
        {"no events", {}, {minute(a, at(0), 60)}, {}},
        {"a lone start stays open", {sessionStart(a, at(0))}, {}, {{a, nullopt, nullopt}}},
        {"a later stop closes it at its start when it has no minutes",
         {sessionStart(a, at(0)), logging(EventKind::stopped, at(5))},
         {},
         {{a, at(0), nullopt}}},
        {"a later stop closes it at its last observed second, whatever the minutes' order",
         {sessionStart(a, at(0)), logging(EventKind::stopped, at(5))},
         {minute(a, at(1), 12), minute(a, at(0), 90)},
         {{a, at(1, 12), nullopt}}},
        {"a whole minute counts at most 60 observed seconds",
         {sessionStart(a, at(0)), logging(EventKind::started, at(9))},
         {minute(a, at(5), 90)},
         {{a, at(6), nullopt}}},
        {"a boundary before the start does not hide a later one",
         {logging(EventKind::stopped, at(0)), sessionStart(a, at(1)),
          logging(EventKind::started, at(5))},
         {minute(a, at(1), 30)},
         {{a, at(1, 30), nullopt}}},
        {"a boundary at the start's own date leaves it open",
         {logging(EventKind::started, at(0)), sessionStart(a, at(0))},
         {minute(a, at(0), 30)},
         {{a, nullopt, nullopt}}},
        {"an earlier start without an end runs to its minutes, past the next start",
         {sessionStart(a, at(0)), sessionStart(b, at(1))},
         {minute(a, at(2), 30), minute(b, at(1), 60)},
         {{a, at(2, 30), nullopt}, {b, nullopt, nullopt}}},
        {"minutes observed before the start never end it before its start",
         {sessionStart(a, at(5)), logging(EventKind::stopped, at(9))},
         {minute(a, at(1), 60)},
         {{a, at(5), nullopt}}},
        {"an earlier start without an end or minutes ends at its start",
         {sessionStart(a, at(0)), sessionStart(b, at(1))},
         {},
         {{a, at(0), nullopt}, {b, nullopt, nullopt}}},
        {"minutes never move an end that a session_end gives",
         {sessionStart(a, at(0)), sessionEnd(a, at(1), nullopt), sessionStart(b, at(1)),
          sessionEnd(b, at(2))},
         {minute(a, at(3), 60), minute(b, at(4), 60)},
         {{a, at(1), nullopt}, {b, at(2), focusChange}}},
        {"the earliest of two session_ends wins, whatever the input order",
         {sessionStart(a, at(0)), sessionEnd(a, at(4), SessionEndReason::loggingStopped),
          sessionEnd(a, at(2), SessionEndReason::screenLocked)},
         {},
         {{a, at(2), SessionEndReason::screenLocked}}},
        {"an end before the start is kept as it is",
         {sessionStart(a, at(5)), sessionEnd(a, at(3))},
         {},
         {{a, at(3), focusChange}}},
        {"a damaged minute's negative count moves the end back, never before the start",
         {sessionStart(a, at(0)), sessionStart(b, at(1)), logging(EventKind::stopped, at(5))},
         {minute(a, at(2), -30), minute(b, at(3), std::numeric_limits<std::int64_t>::min())},
         {{a, at(1, 30), nullopt}, {b, at(1), nullopt}}},
        {"minutes at the clock's end stop there",
         {sessionStart(a, Date::max() - std::chrono::seconds(90)), sessionStart(b, Date::max())},
         {minute(a, Date::max() - std::chrono::seconds(30), 60)},
         {{a, Date::max(), nullopt}, {b, nullopt, nullopt}}},
        {"an end naming another session closes nothing here",
         {sessionStart(a, at(0)), sessionEnd(c, at(1)), sessionStart(b, at(2))},
         {},
         {{a, at(0), nullopt}, {b, nullopt, nullopt}}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(endings(SessionLedger::focusSessions(testCase.events, testCase.minutes, now)),
                  testCase.expected)
            << testCase.name;
    }
}

TEST(SessionLedger, FocusSessionsTakeWhatHadFocusAndWhyFromTheirStart) {
    auto plain = sessionStart(a, at(0));
    plain.title = "main.cpp";
    plain.urlHost = ""; // read back from a row that kept an empty text
    plain.startReason = nullopt;
    auto blocked = sessionStart(b, at(1));
    blocked.isBlocked = true;
    blocked.startReason = SessionStartReason::resumed;

    const auto sessions = SessionLedger::focusSessions(std::vector{plain, blocked}, {}, now);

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
        sessionStart(a, at(0)),
        sessionStart(b, at(1)),
        sessionStart(c, at(1)),
        sessionEnd(b, at(1)),
        sessionEnd(b, at(2)),
        mediaStart(MediaStream::video, id(4), at(0)),
        mediaStart(MediaStream::audioOutput, id(5), at(0)),
    };
    const auto focus = SessionLedger::focusSessions(events, {}, now);
    const auto media = SessionLedger::mediaSessions(events, now);
    ASSERT_EQ(endings(focus), (std::vector<Ending>{{a, at(0), nullopt},
                                                   {b, at(1), SessionEndReason::focusChange},
                                                   {c, nullopt, nullopt}}));
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0].id, id(4));

    auto rotated = events;
    std::rotate(rotated.begin(), rotated.begin() + 3, rotated.end());
    EXPECT_EQ(SessionLedger::focusSessions(rotated, {}, now), focus);
    EXPECT_EQ(SessionLedger::mediaSessions(rotated, now), media);

    // Reversed, b and c (equal dates) swap, so c is no longer the last start; b's later end
    // now comes first in the input, but the earlier one still wins.
    auto reversed = events;
    std::ranges::reverse(reversed);
    EXPECT_EQ(endings(SessionLedger::focusSessions(reversed, {}, now)),
              (std::vector<Ending>{{a, at(0), nullopt},
                                   {c, at(1), nullopt},
                                   {b, at(1), SessionEndReason::focusChange}}));
    const auto reversedMedia = SessionLedger::mediaSessions(reversed, now);
    ASSERT_EQ(reversedMedia.size(), 2u);
    EXPECT_EQ(reversedMedia[0].id, id(5));

    // Enough equal dates that an unstable sort would show.
    std::vector<Event> sameSecond;
    std::vector<Ending> expected;
    for (std::uint8_t n = 40; n > 0; --n) {
        sameSecond.push_back(sessionStart(id(n), at(0)));
        expected.push_back({id(n), n == 1 ? std::nullopt : std::optional(at(0)), nullopt});
    }
    EXPECT_EQ(endings(SessionLedger::focusSessions(sameSecond, {}, now)), expected);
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
         {mediaStart(audioOutput, a, at(0)), mediaStop(audioOutput, a, at(3))},
         {{a, audioOutput, at(3)}}},
        {"the first of two stops wins",
         {mediaStart(audioInput, a, at(0)), mediaStop(audioInput, a, at(5)),
          mediaStop(audioInput, a, at(4))},
         {{a, audioInput, at(4)}}},
        {"a stop of another stream still closes the start it names",
         {mediaStart(video, a, at(0)), mediaStop(audioOutput, a, at(2))},
         {{a, video, at(2)}}},
        {"a stop before the start is kept as it is",
         {mediaStart(video, a, at(5)), mediaStop(video, a, at(1))},
         {{a, video, at(1)}}},
        {"a stop naming another session closes nothing",
         {mediaStart(audioOutput, a, at(0)), mediaStop(audioOutput, b, at(1)),
          mediaStart(audioOutput, c, at(2))},
         {{a, audioOutput, nullopt}, {c, audioOutput, nullopt}}},
        {"a stopped logging leaves it open",
         {mediaStart(audioOutput, a, at(0)), logging(EventKind::stopped, at(1))},
         {{a, audioOutput, nullopt}}},
        {"the next logging start closes it",
         {mediaStart(audioOutput, a, at(0)), logging(EventKind::stopped, at(1)),
          logging(EventKind::started, at(2)), logging(EventKind::started, at(3))},
         {{a, audioOutput, at(2)}}},
        {"a logging start at the start's own date is not after it",
         {logging(EventKind::started, at(0)), mediaStart(audioOutput, a, at(0))},
         {{a, audioOutput, nullopt}}},
        {"starts without an application give no session",
         {mediaStart(audioOutput, a, at(0), nullopt), mediaStart(video, b, at(1)),
          readBackWithEmptyApp(mediaStart(audioInput, c, at(2)))},
         {{b, video, nullopt}}},
        {"focus events are not media sessions", {sessionStart(a, at(0)), sessionEnd(a, at(1))}, {}},
    };
    for (const auto& testCase : cases) {
        std::vector<MediaEnding> actual;
        for (const auto& session : SessionLedger::mediaSessions(testCase.events, now)) {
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
    auto focus = SessionLedger::focusSessions(std::vector{sessionStart(a, at(10))}, {}, now)[0];
    EXPECT_TRUE(focus.isOpen());
    EXPECT_EQ(focus.endAssumingNow(at(12)), at(12));
    EXPECT_EQ(focus.endAssumingNow(at(8)), at(10));
    EXPECT_EQ(focus.duration(at(12)), Seconds(120));
    EXPECT_EQ(focus.duration(at(8)), Seconds(0));
    focus.end = at(11);
    EXPECT_EQ(focus.duration(at(20)), Seconds(60));

    const auto playing = SessionLedger::mediaSessions(
        std::vector{mediaStart(MediaStream::video, b, at(10))}, now)[0];
    EXPECT_TRUE(playing.covers(at(10), at(12)));
    EXPECT_TRUE(playing.covers(at(11, 59), at(12)));
    EXPECT_FALSE(playing.covers(at(12), at(12)));
    EXPECT_FALSE(playing.covers(at(9, 59), at(12)));
    EXPECT_FALSE(playing.covers(at(10), at(8))) << "an open session seen before it began is empty";
}

} // namespace
} // namespace larkvale
