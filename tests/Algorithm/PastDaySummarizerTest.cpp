#include "Algorithm/PastDaySummarizer.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace larkvale {
namespace {

const Date midnight = dateFromUnixSeconds(1'709'510'400); // 2024-03-04 00:00 UTC
const DateInterval window{midnight, midnight + std::chrono::hours(24)};

Date hm(int hour, int minute = 0) {
    return midnight + std::chrono::hours(hour) + std::chrono::minutes(minute);
}

DateInterval span(Date start, Date end) {
    return {start, end};
}

const PastDayApp codeApp("com.example.code", "Code");
const PastDayApp browserApp("com.example.browser", "browser");
const PastDayApp chatApp("com.example.chat", "Chat");
const PastDayApp mailApp("com.example.mail", "Mail");
const PastDayApp notesApp("com.example.notes", "Notes");

const PurposeTable purposeTable(
    {{"Code", PurposeEntry::only(Purpose::build, false)},
     {"browser", PurposeEntry::any()},
     {"Paint", PurposeEntry({.percentages = {{Purpose::build, 40}, {Purpose::design, 40}},
                             .anyPercentage = 20})},
     {"Planner", PurposeEntry({.percentages = {{Purpose::build, 30}}, .anyPercentage = 70})}},
    {});

TEST(PastDaySummarizer, AnEmptyHistoryGivesAnEmptySummary) {
    const PastDaySummary summary = PastDaySummarizer::summarize({window}, purposeTable);
    EXPECT_EQ(summary, (PastDaySummary{.window = window}));
    EXPECT_TRUE(summary.isEmpty());
}

TEST(PastDaySummarizer, SummaryOfADayWithApplicationSwitches) {
    PastDayHistory history{window};
    history.displayOnIntervals = {span(hm(9, 30), hm(12)), span(hm(8), hm(10)),
                                  span(hm(13), hm(18))};
    history.videoPlaybacks = {VideoPlayback(span(hm(11), hm(11, 30)), "player"),
                              VideoPlayback(span(hm(20), hm(21)), "player")};
    history.openedApps = {notesApp, PastDayApp("com.example.code", "Visual Code")};
    history.frontmostChanges = std::vector<FrontmostChange>{
        {hm(9), codeApp},
        {midnight - std::chrono::hours(1), browserApp},
        {hm(12, 30), browserApp},
        // A later name of the same application gives way to its first.
        {hm(14), PastDayApp("com.example.code", "Code Insiders")},
        {hm(16), chatApp},
        // At the window's end: neither a piece nor a switch.
        {hm(24), mailApp},
    };

    const PastDaySummary expected{
        .window = window,
        .hasAppHistory = true,
        .screenTime = std::chrono::hours(9),
        .dayStart = hm(8),
        .longestStretch = span(hm(13), hm(18)),
        .displayOnSessionCount = 2,
        .appSwitchCount = 4,
        .videoTime = std::chrono::minutes(90),
        .segments = {{span(hm(8), hm(9)), browserApp, Purpose::unknown, true},
                     {span(hm(9), hm(12)), codeApp, Purpose::build, false},
                     {span(hm(13), hm(14)), browserApp, Purpose::unknown, true},
                     {span(hm(14), hm(16)), codeApp, Purpose::build, false},
                     {span(hm(16), hm(18)), chatApp, Purpose::unknown, true}},
        .videoIntervals = {span(hm(11), hm(11, 30)), span(hm(20), hm(21))},
        // Equal totals by lower-cased name: browser before Chat.
        .appUsages = {{codeApp, std::chrono::hours(5), Purpose::build, false},
                      {browserApp, std::chrono::hours(2), Purpose::unknown, true},
                      {chatApp, std::chrono::hours(2), Purpose::unknown, true}},
        .purposeDurations = {{Purpose::build, std::chrono::hours(5)},
                             {Purpose::unknown, std::chrono::hours(4)}},
        .unclearTime = std::chrono::hours(4),
        .openedApps = {browserApp, chatApp, mailApp, notesApp,
                       PastDayApp("com.example.code", "Visual Code")},
    };
    EXPECT_EQ(PastDaySummarizer::summarize(history, purposeTable), expected);

    // Without the switch history the display-on time stands alone.
    history.frontmostChanges = std::nullopt;
    const PastDaySummary withoutApps = PastDaySummarizer::summarize(history, purposeTable);
    EXPECT_FALSE(withoutApps.hasAppHistory);
    EXPECT_EQ(withoutApps.segments,
              (std::vector<PastDaySegment>{{span(hm(8), hm(12))}, {span(hm(13), hm(18))}}));
    EXPECT_TRUE(withoutApps.appUsages.empty() && withoutApps.purposeDurations.empty());
    EXPECT_EQ(withoutApps.appSwitchCount, 0);
    EXPECT_EQ(withoutApps.openedApps,
              (std::vector<PastDayApp>{notesApp, PastDayApp("com.example.code", "Visual Code")}));
}

TEST(PastDaySummarizer, DayStartFollowsTheLongestPauseOfThreeHours) {
    const struct {
        std::string name;
        std::vector<DateInterval> displayOn;
        std::optional<Date> dayStart;
    } cases[] = {
        {"pauses of 1 h, 4 h and 2.5 h",
         {span(hm(1), hm(2)), span(hm(6), hm(7)), span(hm(9, 30), hm(10))},
         hm(6)},
        {"no pause of 3 h: the first start",
         {span(hm(0, 30), hm(5)), span(hm(6), hm(7))},
         hm(0, 30)},
        {"on from the window's start", {span(hm(0), hm(5)), span(hm(6), hm(7))}, std::nullopt},
        {"two pauses of exactly 3 h: the first", {span(hm(3), hm(4)), span(hm(7), hm(8))}, hm(3)},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            PastDaySummarizer::dayStart(c.displayOn, window, PastDaySummarizer::dayStartMinimumGap),
            c.dayStart)
            << c.name;
    }
}

TEST(PastDaySummarizer, TheLongestStretchIsTheEarliestOfEquallyLongOnes) {
    EXPECT_EQ(PastDaySummarizer::longest(std::vector<DateInterval>{
                  span(hm(1), hm(2)), span(hm(6), hm(7)), span(hm(9, 30), hm(10))}),
              span(hm(1), hm(2)));
    EXPECT_EQ(PastDaySummarizer::longest(std::vector<DateInterval>{}), std::nullopt);
}

TEST(PastDaySummarizer, IntervalsAreClippedToTheWindowAndMerged) {
    const std::vector<DateInterval> intervals = {
        span(hm(8), hm(9)),      span(hm(23), hm(25)), // partly outside
        span(hm(-3), hm(-1)),                          // wholly outside
        span(hm(12), hm(12)),                          // empty
        span(hm(15), hm(14)),                          // backwards
        span(hm(9), hm(10)),                           // touches 08:00-09:00
        span(hm(-1), hm(0, 30)),                       // partly before
    };
    EXPECT_EQ(PastDaySummarizer::mergedIntervals(intervals, window),
              (std::vector<DateInterval>{span(hm(0), hm(0, 30)), span(hm(8), hm(10)),
                                         span(hm(23), hm(24))}));
}

TEST(PastDaySummarizer, AppSwitchesReadThroughAnEmptyHistory) {
    PastDayHistory history{window, {span(hm(8), hm(9)), span(hm(10), hm(11))}};
    history.frontmostChanges = std::vector<FrontmostChange>{};
    const PastDaySummary summary = PastDaySummarizer::summarize(history, purposeTable);
    EXPECT_TRUE(summary.hasAppHistory);
    EXPECT_EQ(summary.segments,
              (std::vector<PastDaySegment>{{span(hm(8), hm(9))}, {span(hm(10), hm(11))}}));
    EXPECT_TRUE(summary.appUsages.empty());
    EXPECT_EQ(summary.appSwitchCount, 0);
}

TEST(PastDaySummarizer, SegmentsFollowTheFrontmostApplicationThroughDisplayOnTime) {
    // A change at the window's start opens the first piece and counts against the change
    // before the window; the same application twice in a row makes one segment.
    const std::vector<FrontmostChange> changes = {
        {hm(-2), chatApp}, {hm(0), codeApp}, {hm(9), codeApp}, {hm(9), mailApp}, {hm(9), codeApp}};
    const std::vector<DateInterval> displayOn = {span(hm(8), hm(10)), span(hm(11), hm(12))};
    EXPECT_EQ(PastDaySummarizer::frontmostPieces(changes, window),
              (std::vector<PastDaySummarizer::FrontmostPiece>{{span(hm(0), hm(9)), codeApp},
                                                              {span(hm(9), hm(9)), codeApp},
                                                              {span(hm(9), hm(9)), mailApp},
                                                              {span(hm(9), hm(24)), codeApp}}));
    EXPECT_EQ(
        PastDaySummarizer::frontmostSegments(changes, window, displayOn, purposeTable),
        (std::vector<PastDaySegment>{{span(hm(8), hm(10)), codeApp, Purpose::build, false},
                                     {span(hm(11), hm(12)), codeApp, Purpose::build, false}}));
    EXPECT_EQ(PastDaySummarizer::switchCount(changes, window), 3);
}

TEST(PastDaySummarizer, PurposeOfAnApplicationAndHowItsTimeSplits) {
    const PastDayApp paint("com.example.paint", "Paint");
    const PastDayApp planner("com.example.planner", "Planner");
    const std::vector<PastDaySegment> segments = {{span(hm(8), hm(9)), paint},
                                                  {span(hm(9), hm(10)), planner},
                                                  {span(hm(10), hm(11)), mailApp}};
    const auto usages = PastDaySummarizer::appUsages(segments, purposeTable);
    // 40 build and 40 design against 20 "any": build, the earlier of the tie.
    // 30 build against 70 "any": unclear. No row: unclear.
    EXPECT_EQ(usages, (std::vector<PastDayAppUsage>{
                          {mailApp, std::chrono::hours(1), Purpose::unknown, true},
                          {paint, std::chrono::hours(1), Purpose::build, false},
                          {planner, std::chrono::hours(1), Purpose::unknown, true}}));
    const auto durations = PastDaySummarizer::purposeDurations(usages, purposeTable);
    EXPECT_EQ(durations,
              (std::map<Purpose, Seconds>{{Purpose::build, Seconds(1440 + 1080)},
                                          {Purpose::design, Seconds(1440)},
                                          {Purpose::unknown, Seconds(3600 + 720 + 2520)}}));

    // A row that claims all of its time leaves no "unknown" entry behind.
    const std::vector<PastDayAppUsage> building = {{codeApp, std::chrono::hours(1)}};
    EXPECT_EQ(PastDaySummarizer::purposeDurations(building, purposeTable),
              (std::map<Purpose, Seconds>{{Purpose::build, Seconds(3600)}}));
}

TEST(PastDaySummarizer, HugeOverridePercentagesStillSplitTheTime) {
    constexpr auto huge = std::numeric_limits<std::int64_t>::max();
    const PurposeTable overridden(
        {{"Code", PurposeEntry({.percentages = {{Purpose::build, huge}, {Purpose::design, huge}},
                                .anyPercentage = huge})}},
        {});
    const std::vector<PastDayAppUsage> usages = {{codeApp, std::chrono::hours(1)}};
    const auto durations = PastDaySummarizer::purposeDurations(usages, overridden);
    ASSERT_EQ(durations.size(), 3U);
    EXPECT_EQ(durations.at(Purpose::build), Seconds(3600));
}

} // namespace
} // namespace larkvale
