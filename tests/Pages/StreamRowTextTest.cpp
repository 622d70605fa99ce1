#include "Pages/StreamRowText.h"

#include "Core/EventKind.h"
#include "Core/RawValue.h"
#include "PagesFixtures.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace larkvale {

inline void PrintTo(const StreamRowContent& content, std::ostream* out) {
    *out << content.title << " | " << content.detail.value_or("(none)") << " | "
         << rawValue(content.rowType);
}

namespace {

using namespace pages_fixtures;

const Date rowStart = at(2025, 3, 9, 1, 58);

TEST(StreamRowText, SessionRowsShowTheStoredNamesButNeverThePath) {
    const std::string sixty(60, 'x');
    const std::string cutTitle = "A title that runs on and on, " + std::string(29, 'y') + "   ";
    const struct {
        const char* name;
        SessionSpec spec;
        bool hidesTitle;
        StreamRowContent shown;
    } cases[] = {
        {"app, title and host",
         {.app = "Safari", .title = "Docs", .host = "example.com", .path = "/tmp/a"},
         false,
         {"Safari", "Docs \u00B7 example.com", TableRowType::app}},
        {"window switch",
         {.title = "Docs", .reason = SessionStartReason::windowSwitch},
         false,
         {"Editor", "Docs", TableRowType::window}},
        {"title change",
         {.reason = SessionStartReason::titleChange},
         false,
         {"Editor", std::nullopt, TableRowType::window}},
        {"resumed",
         {.reason = SessionStartReason::resumed},
         false,
         {"Editor", std::nullopt, TableRowType::app}},
        {"no app",
         {.app = std::nullopt, .reason = SessionStartReason::loggingStarted},
         false,
         {"Unknown app", std::nullopt, TableRowType::app}},
        {"no app, window switch",
         {.app = std::nullopt, .reason = SessionStartReason::windowSwitch},
         false,
         {"Unknown app", std::nullopt, TableRowType::window}},
        {"login window",
         {.app = "loginwindow", .reason = SessionStartReason::windowSwitch},
         false,
         {"Login window", std::nullopt, TableRowType::system}},
        {"other spelling",
         {.app = "LoginWindow"},
         false,
         {"LoginWindow", std::nullopt, TableRowType::app}},
        {"title hidden",
         {.title = "Docs", .host = "example.com"},
         true,
         {"Editor", "example.com", TableRowType::app}},
        {"title hidden, no host",
         {.title = "Docs"},
         true,
         {"Editor", std::nullopt, TableRowType::app}},
        {"path only",
         {.path = "/Users/me/notes.txt"},
         false,
         {"Editor", std::nullopt, TableRowType::app}},
        {"60 characters", {.title = sixty}, false, {"Editor", sixty, TableRowType::app}},
        {"61 characters",
         {.title = sixty + "z"},
         false,
         {"Editor", sixty + "\u2026", TableRowType::app}},
        {"cut, then trimmed",
         {.title = cutTitle + "end", .host = "h"},
         false,
         {"Editor", "A title that runs on and on, " + std::string(29, 'y') + "\u2026 \u00B7 h",
          TableRowType::app}},
        {"blocked",
         {.app = std::nullopt, .blocked = true},
         false,
         {"Blocked", std::nullopt, TableRowType::system}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StreamRowText::content(session(c.spec), c.hidesTitle), c.shown);
    }
}

TEST(StreamRowText, MediaAndEventRows) {
    EXPECT_EQ(StreamRowText::content(media(MediaStream::audioInput, "Zoom", rowStart, 5)).title,
              "Zoom using microphone");
    EXPECT_EQ(StreamRowText::content(media(MediaStream::video, "VLC", rowStart, 5)).title,
              "VLC playing video");
    const StreamRowContent audio =
        StreamRowText::content(media(MediaStream::audioOutput, "Music", rowStart, std::nullopt));
    EXPECT_EQ(audio, (StreamRowContent{"Music playing audio", std::nullopt, TableRowType::app}));

    const std::map<EventKind, std::string> titles = {
        {EventKind::started, "Started logging"},
        {EventKind::stopped, "Stopped logging"},
        {EventKind::screenLocked, "Screen locked"},
        {EventKind::screenUnlocked, "Screen unlocked"},
        {EventKind::slept, "Sleep"},
        {EventKind::woke, "Wake"},
        {EventKind::displaySlept, "Display off"},
        {EventKind::displayWoke, "Display on"},
        {EventKind::screensaverStarted, "Screensaver on"},
        {EventKind::screensaverStopped, "Screensaver off"},
    };
    for (const EventKind kind : allCases<EventKind>()) {
        SCOPED_TRACE(rawValue(kind));
        const auto shown = StreamRowText::content(event(kind, rowStart));
        if (titles.contains(kind)) {
            EXPECT_EQ(shown,
                      (StreamRowContent{titles.at(kind), std::nullopt, TableRowType::system}));
        } else {
            EXPECT_EQ(shown, std::nullopt);
        }
    }
}

struct Counts {
    std::int64_t interaction = 60;
    std::int64_t withInput = 0;
    std::int64_t keys = 0;
    std::int64_t clicks = 0;
    std::int64_t scrolls = 0;
    std::int64_t characters = 0;
};

SessionMinute counted(Date minuteStart, const Counts& counts) {
    SessionMinute row = minute(1, minuteStart);
    row.interactionSampleCount = counts.interaction;
    row.samplesWithInput = counts.withInput;
    row.keyPresses = counts.keys;
    row.clicks = counts.clicks;
    row.scrollTicks = counts.scrolls;
    row.charactersAdded = counts.characters;
    return row;
}

TEST(StreamRowText, SummariesShowDurationStripAndTotals) {
    const Date m0 = at(2025, 3, 9, 1, 58);
    const Date m1 = at(2025, 3, 9, 1, 59);
    // The minute after 01:59 is 03:00: the clocks went forward.
    const Date m2 = at(2025, 3, 9, 3, 0);
    const struct {
        const char* name;
        SessionSpec spec;
        std::vector<SessionMinute> minutes;
        double nowAfterStart;
        SessionSummary summary;
    } cases[] = {
        {"under 5 s: duration only",
         {.start = rowStart, .length = 4.9},
         {counted(m0, {.withInput = 40, .keys = 9})},
         0,
         {"4s", {}, std::nullopt, {}}},
        {"5 s without minutes",
         {.start = rowStart, .length = 5},
         {},
         0,
         {"5s", {}, std::nullopt, {}}},
        {"nothing counted",
         {.start = rowStart, .length = 300},
         {counted(m0, {.interaction = 10})},
         0,
         {"5m", {}, "No input", {}}},
        {"singular words",
         {.start = rowStart, .length = 120},
         {counted(m0, {.withInput = 6, .keys = 1, .clicks = 1, .scrolls = 1, .characters = 1})},
         0,
         {"2m",
          {{m0, 0.1}},
          "1 key \u00B7 1 click \u00B7 1 scroll \u00B7 1 char \u00B7 1 minute active",
          {{ContextMetric::keyPresses, "1"},
           {ContextMetric::clicks, "1"},
           {ContextMetric::scrollTicks, "1"},
           {ContextMetric::inputActivity, "6 s"},
           {ContextMetric::charactersAdded, "1"}}}},
        {"plurals across the spring change, minutes given out of order",
         {.start = rowStart, .length = 3 * 60 + 1},
         {counted(m2, {.interaction = 30, .withInput = 30, .keys = 100}),
          counted(m0, {.interaction = 31, .withInput = 31, .keys = 20, .clicks = 1}),
          counted(m1, {.interaction = 40, .withInput = 10})},
         0,
         {"3m 1s",
          {{m0, 1.0}, {m1, 0.25}},
          "120 keys \u00B7 1 click \u00B7 3 minutes active",
          {{ContextMetric::keyPresses, "120"},
           {ContextMetric::clicks, "1"},
           {ContextMetric::inputActivity, "71 s"}}}},
        {"a sixth second with input makes a minute active",
         {.start = rowStart, .length = 60},
         {counted(m0, {.withInput = 5}), counted(m1, {.withInput = 6})},
         0,
         {"1m",
          {{m0, 5.0 / 60}, {m1, 0.1}},
          "1 minute active",
          {{ContextMetric::inputActivity, "11 s"}}}},
        {"open session counts up to now",
         {.start = rowStart, .length = std::nullopt},
         {},
         3600 + 59,
         {"1h", {}, std::nullopt, {}}},
        {"open session before its start",
         {.start = rowStart, .length = std::nullopt},
         {},
         -30,
         {"0s", {}, std::nullopt, {}}},
        {"blocked: figures but no totals",
         {.start = rowStart, .length = 60, .blocked = true},
         {counted(m0, {.withInput = 6, .keys = 3})},
         0,
         {"1m",
          {{m0, 0.1}},
          std::nullopt,
          {{ContextMetric::keyPresses, "3"}, {ContextMetric::inputActivity, "6 s"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FocusSession row = session(c.spec);
        EXPECT_EQ(StreamRowText::summary(row, c.minutes, seconds(rowStart, c.nowAfterStart)),
                  c.summary);
    }
}

TEST(StreamRowText, ContextFiguresOfTheSummedMinutes) {
    SessionMinute first = minute(1, at(2025, 11, 2, 1, 30));
    first.interactionSampleCount = 60;
    first.modifierPresses = 2;
    first.drags = 1;
    first.mouseDistance = 0.3;
    first.pasteboardChanges = 1;
    first.focusSampleCount = 12;
    first.samplesWithContentFocus = 5;
    first.samplesWithTextFocus = 5;
    first.mediaSampleCount = 4;
    first.samplesWithForegroundAudio = 3;
    first.samplesWithForegroundVideo = 0;
    SessionMinute second = minute(1, utc(2025, 11, 2, 6, 30)); // the same wall minute, later
    second.mouseDistance = 0.2;
    second.samplesWithTextFocus = 1;

    EXPECT_EQ(StreamRowText::totalItems(std::vector{first, second}),
              (std::vector<ContextItem>{{ContextMetric::modifierPresses, "2"},
                                        {ContextMetric::drags, "1"},
                                        {ContextMetric::mouseDistance, "1 pt"},
                                        {ContextMetric::pasteboardChanges, "1"},
                                        {ContextMetric::focusedRole, "text"},
                                        {ContextMetric::foregroundAudio, "45 s"}}));
    // 0.4 points round to nothing; a tie of roles goes to text, then content.
    first.mouseDistance = 0.4;
    first.samplesWithTextFocus = 0;
    first.samplesWithControlFocus = 5;
    first.mediaSampleCount = 0;
    const auto alone = StreamRowText::totalItems(std::vector{first});
    EXPECT_EQ(alone, (std::vector<ContextItem>{{ContextMetric::modifierPresses, "2"},
                                               {ContextMetric::drags, "1"},
                                               {ContextMetric::pasteboardChanges, "1"},
                                               {ContextMetric::focusedRole, "content"}}));
    EXPECT_TRUE(StreamRowText::totalItems({}).empty());
}

TEST(StreamRowText, AppsWhoseTitledSessionsShareOneTitle) {
    std::vector<FocusSession> sessions = {
        session({.app = "Mail", .title = "Inbox"}),
        session({.app = "Mail"}),
        session({.app = "Mail", .title = "Inbox"}),
        session({.app = "Notes"}),
        session({.app = "Safari", .title = "One"}),
        session({.app = "Safari", .title = "one"}),
        session({.app = std::nullopt, .title = "Orphan"}),
    };
    EXPECT_EQ(StreamRowText::appsWithSingleTitle(sessions), (std::set<std::string>{"Mail"}));
    sessions.push_back(session({.app = "Mail", .title = "Drafts"}));
    EXPECT_TRUE(StreamRowText::appsWithSingleTitle(sessions).empty());
}

TEST(StreamRowText, OnlyTheNewestCandidateCanSayItsTitleIsHidden) {
    const Date t = at(2025, 3, 10, 9);
    const struct {
        const char* name;
        std::vector<SessionSpec> sessions;
        bool trusted;
        std::optional<std::uint8_t> notice;
    } cases[] = {
        {"newest untitled",
         {{.id = 1, .start = t, .title = "Doc"}, {.id = 2, .start = seconds(t, 60)}},
         false,
         2},
        {"trusted", {{.id = 2, .start = t}}, true, std::nullopt},
        {"newest titled hides nothing",
         {{.id = 1, .start = t}, {.id = 2, .start = seconds(t, 60), .title = "Doc"}},
         false,
         std::nullopt},
        {"blocked and login window are passed over",
         {{.id = 1, .start = t},
          {.id = 2, .start = seconds(t, 60), .app = std::nullopt, .blocked = true},
          {.id = 3, .start = seconds(t, 120), .app = "loginwindow"}},
         false,
         1},
        {"no app is a candidate", {{.id = 4, .start = t, .app = std::nullopt}}, false, 4},
        {"equal starts: the first listed",
         {{.id = 5, .start = t}, {.id = 6, .start = t, .title = "Doc"}},
         false,
         5},
        {"equal starts, first titled",
         {{.id = 6, .start = t, .title = "Doc"}, {.id = 5, .start = t}},
         false,
         std::nullopt},
        {"none", {}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FocusSession> sessions;
        for (const SessionSpec& spec : c.sessions) {
            sessions.push_back(session(spec));
        }
        const std::optional<Uuid> expected =
            c.notice ? std::optional<Uuid>(uuid(*c.notice)) : std::nullopt;
        EXPECT_EQ(StreamRowText::titleHiddenSessionIdentifier(sessions, c.trusted), expected);
    }
}

} // namespace
} // namespace larkvale
