#include "Pages/ActivityFilters.h"

#include "PagesFixtures.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace pages_fixtures;

const Date beforeSkip = at(2025, 3, 9, 1, 59);

StreamRow sessionRow(const SessionSpec& spec) {
    return StreamRow::session(session(spec), {});
}

TEST(ActivityFilters, TheThresholdHidesOnlyClosedRowsShorterThanIt) {
    const struct {
        const char* name;
        StreamRow row;
        ShortSessionThreshold threshold;
        bool shown;
    } cases[] = {
        {"exactly 10 s", sessionRow({.start = beforeSkip, .length = 10}),
         ShortSessionThreshold::tenSeconds, true},
        {"9.9 s", sessionRow({.start = beforeSkip, .length = 9.9}),
         ShortSessionThreshold::tenSeconds, false},
        {"open and new", sessionRow({.start = beforeSkip, .length = std::nullopt}),
         ShortSessionThreshold::oneMinute, true},
        // Elapsed time, not wall time: 01:59:30 to 03:00:00 is 30 s on 9 March.
        {"across the spring change", sessionRow({.start = seconds(beforeSkip, 30), .length = 30}),
         ShortSessionThreshold::thirtySeconds, true},
        {"short microphone stretch",
         StreamRow::media(media(MediaStream::audioInput, "Zoom", beforeSkip, 4)),
         ShortSessionThreshold::fiveSeconds, false},
        {"open video", StreamRow::media(media(MediaStream::video, "VLC", beforeSkip, std::nullopt)),
         ShortSessionThreshold::oneMinute, true},
        {"events have no duration", StreamRow::event(event(EventKind::screenLocked, beforeSkip)),
         ShortSessionThreshold::oneMinute, true},
        {"off shows a zero-length session", sessionRow({.start = beforeSkip, .length = 0}),
         ShortSessionThreshold::off, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityFilters filters;
        filters.shortSessionThreshold = c.threshold;
        EXPECT_EQ(filters.includes(c.row, beforeSkip, english), c.shown);
    }
}

TEST(ActivityFilters, KindsSwitchedOff) {
    const struct {
        StreamRow row;
        ActivityRowKind kind;
    } cases[] = {
        {sessionRow({.reason = SessionStartReason::windowSwitch}), ActivityRowKind::windows},
        {sessionRow({.reason = SessionStartReason::titleChange}), ActivityRowKind::windows},
        {sessionRow({.reason = SessionStartReason::appSwitch}), ActivityRowKind::apps},
        {sessionRow({.reason = SessionStartReason::loggingStarted}), ActivityRowKind::apps},
        {sessionRow({.reason = SessionStartReason::resumed}), ActivityRowKind::apps},
        {StreamRow::media(media(MediaStream::video, "VLC", beforeSkip, 60)),
         ActivityRowKind::media},
        {StreamRow::event(event(EventKind::woke, beforeSkip)), ActivityRowKind::system},
    };
    for (const auto& c : cases) {
        for (const ActivityRowKind hidden : allCases<ActivityRowKind>()) {
            SCOPED_TRACE(std::string(rawValue(c.kind)) + " with " + std::string(rawValue(hidden)) +
                         " off");
            ActivityFilters filters;
            filters.hiddenKinds = {hidden};
            EXPECT_EQ(filters.includes(c.row, beforeSkip, english), hidden != c.kind);
        }
    }
}

TEST(ActivityFilters, SearchLooksAtTheStoredNames) {
    const StreamRow full = sessionRow({.app = "Visual Studio Code",
                                       .title = "main.cpp — larkvale",
                                       .host = "github.com",
                                       .path = "/home/me/larkvale/main.cpp"});
    const StreamRow login = sessionRow({.app = "loginwindow"});
    const StreamRow bare = sessionRow({.app = std::nullopt});
    const StreamRow microphone =
        StreamRow::media(media(MediaStream::audioInput, "Zoom", beforeSkip, 60));
    const StreamRow locked = StreamRow::event(event(EventKind::screenLocked, beforeSkip));
    const StreamRow sessionStart = StreamRow::event(event(EventKind::sessionStart, beforeSkip));
    const struct {
        const char* query;
        const StreamRow& row;
        bool shown;
    } cases[] = {
        {" visual studio code ", full, true},
        {"\tSTUDIO", full, true},
        {"LARKVALE", full, true},
        {"GitHub.com", full, true},
        {"/home/me", full, true},
        {"Code main", full, false},
        // Line breaks are not trimmed off the query.
        {"studio\n", full, false},
        {"   ", full, true},
        {"loginwindow", login, true},
        {"Login window", login, false},
        {"app", bare, false},
        {"zoom", microphone, true},
        {"microphone", microphone, false},
        {"screen LOCKED", locked, true},
        {"session", sessionStart, false},
        {"", sessionStart, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        ActivityFilters filters;
        filters.searchText = c.query;
        EXPECT_EQ(filters.includes(c.row, beforeSkip, english), c.shown);
    }
    // A title the row leaves out is still found.
    ActivityFilters filters;
    filters.searchText = "main.cpp";
    EXPECT_TRUE(filters.includes(full, beforeSkip));
}

TEST(ActivityFilters, StandardFiltersAndTheirVocabularies) {
    const ActivityFilters standard = ActivityFilters::standard();
    EXPECT_TRUE(standard.isStandard());
    EXPECT_EQ(standard.shortSessionThreshold, ShortSessionThreshold::tenSeconds);
    ActivityFilters spaced;
    spaced.searchText = " ";
    EXPECT_FALSE(spaced.isStandard());
    EXPECT_NE(spaced, standard);
    ActivityFilters hidden;
    hidden.hiddenKinds = {ActivityRowKind::media};
    EXPECT_FALSE(hidden.isStandard());

    std::vector<std::string> kinds;
    for (const ActivityRowKind kind : allCases<ActivityRowKind>()) {
        kinds.push_back(std::string(rawValue(kind)) + "=" + std::string(label(kind)));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"apps=Apps", "windows=Windows", "media=Media",
                                               "system=System"}));
    std::vector<std::string> thresholds;
    for (const ShortSessionThreshold threshold : ShortSessionThresholds::allCases) {
        thresholds.push_back(std::to_string(seconds(threshold)) + "=" +
                             std::string(label(threshold)));
        EXPECT_EQ(ShortSessionThresholds::fromSeconds(seconds(threshold)), threshold);
    }
    EXPECT_EQ(thresholds,
              (std::vector<std::string>{"0=Nothing", "5=5 s", "10=10 s", "30=30 s", "60=1 min"}));
    EXPECT_EQ(ShortSessionThresholds::fromSeconds(15), std::nullopt);
}

} // namespace
} // namespace larkvale
