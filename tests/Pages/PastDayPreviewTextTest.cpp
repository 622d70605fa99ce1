#include "Pages/PastDayPreviewText.h"

#include "PagesFixtures.h"
#include "Support/DateIntervalPrinting.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {

namespace {

using namespace pages_fixtures;

// A wall time on `calendar`'s clock.
Date wallDate(const Calendar& calendar, int year, int month, int day, int hour, int minute,
              int second = 0) {
    return *calendar.date({.year = year,
                           .month = month,
                           .day = day,
                           .hour = hour,
                           .minute = minute,
                           .second = second});
}

PastDaySegment segment(Date start, Date end, std::optional<PastDayApp> app = std::nullopt,
                       Purpose purpose = Purpose::unknown, bool isUnclear = false) {
    return {{start, end}, std::move(app), purpose, isUnclear};
}

const PastDayApp chat("org.example.Chat", "Chat");

// New York runs whole hours from UTC, Kolkata half an hour off, Kathmandu three quarters:
// the grid and the labels follow the local clock in each.
const Calendar zones[] = {Calendar("America/New_York"), Calendar("Asia/Kolkata"),
                          Calendar("Asia/Kathmandu")};

TEST(PastDayPreviewText, QuarterHourBlocksAreCutToTheWindowAndKeptFromHalfCovered) {
    for (const Calendar& zone : zones) {
        SCOPED_TRACE(zone.timeZoneIdentifier());
        const auto at = [&](int day, int hour, int minute, int second = 0) {
            return wallDate(zone, 2025, 6, day, hour, minute, second);
        };
        const PastDayPreviewText text(zone, Locale("en_US"));
        // 14:07 yesterday to 14:07 today: the first block is 8 minutes, the last 7.
        const DateInterval window{at(10, 14, 7), at(11, 14, 7)};
        const struct {
            const char* name;
            std::vector<PastDaySegment> segments;
            std::vector<DateInterval> expected;
        } cases[] = {
            {"half of the first, 8-minute block",
             {segment(at(10, 14, 7), at(10, 14, 11))},
             {{at(10, 14, 7), at(10, 14, 15)}}},
            {"a second less of it", {segment(at(10, 14, 7), at(10, 14, 10, 59))}, {}},
            {"half of the last, 7-minute block",
             {segment(at(11, 14, 0), at(11, 14, 3, 30))},
             {{at(11, 14, 0), at(11, 14, 7)}}},
            {"a second less of it", {segment(at(11, 14, 0), at(11, 14, 3, 29))}, {}},
            {"a half-covered block joins its neighbours",
             {segment(at(10, 15, 0), at(10, 15, 30)), segment(at(10, 15, 37, 30), at(10, 16, 0))},
             {{at(10, 15, 0), at(10, 16, 0)}}},
            {"a block a moment short of half splits the run",
             {segment(at(10, 15, 0), at(10, 15, 30)), segment(at(10, 15, 37, 31), at(10, 16, 0))},
             {{at(10, 15, 0), at(10, 15, 30)}, {at(10, 15, 45), at(10, 16, 0)}}},
            {"pieces of one block add up",
             {segment(at(10, 20, 0), at(10, 20, 4)), segment(at(10, 20, 10), at(10, 20, 14))},
             {{at(10, 20, 0), at(10, 20, 15)}}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            PastDaySummary summary{window};
            summary.segments = c.segments;
            std::vector<DateInterval> intervals;
            for (const DayRibbon::Segment& made : text.ribbonSegments(summary)) {
                intervals.push_back(made.interval);
                EXPECT_EQ(made.fill, PurposeFill::activity());
            }
            EXPECT_EQ(intervals, c.expected);

            // The video strip stands on the same grid.
            PastDaySummary video{window};
            for (const PastDaySegment& part : c.segments) {
                video.videoIntervals.push_back(part.interval);
            }
            EXPECT_EQ(text.videoIntervals(video), c.expected);
        }
    }
}

TEST(PastDayPreviewText, RunsTakeTheLongestFillAndAreNamedByTheLongestApp) {
    const Calendar& zone = newYork();
    const PastDayPreviewText text(zone, Locale("en_US"));
    const DateInterval window{at(2025, 6, 10, 14, 7), at(2025, 6, 11, 14, 7)};
    PastDaySummary summary{window};
    summary.segments = {
        // 15:00: equal time for two fills, so the earlier segment's fill wins.
        segment(at(2025, 6, 10, 15, 0), at(2025, 6, 10, 15, 7, 30), editorApp, Purpose::build),
        segment(at(2025, 6, 10, 15, 7, 30), at(2025, 6, 10, 15, 15), chat, Purpose::communicate),
        // 15:15: chat has more of this block, editor more of the run.
        segment(at(2025, 6, 10, 15, 15), at(2025, 6, 10, 15, 20), editorApp, Purpose::build),
        segment(at(2025, 6, 10, 15, 20), at(2025, 6, 10, 15, 30), chat, Purpose::build),
        // 15:30: unclear time starts a run of its own.
        segment(at(2025, 6, 10, 15, 30), at(2025, 6, 10, 15, 45), chat, Purpose::unknown, true),
        // 21:00 to 22:15 with no application known.
        segment(at(2025, 6, 10, 21, 0), at(2025, 6, 10, 22, 15)),
    };
    const std::vector<DayRibbon::Segment> expected{
        {{at(2025, 6, 10, 15, 0), at(2025, 6, 10, 15, 30)},
         PurposeFill::of(Purpose::build),
         "Editor \u00B7 3:00 \u2013 3:30" + nbsp + "PM"},
        {{at(2025, 6, 10, 15, 30), at(2025, 6, 10, 15, 45)},
         PurposeFill::unclear(),
         "Chat \u00B7 3:30 \u2013 3:45" + nbsp + "PM"},
        {{at(2025, 6, 10, 21, 0), at(2025, 6, 10, 22, 15)},
         PurposeFill::activity(),
         "Screen on \u00B7 9:00 \u2013 10:15" + nbsp + "PM"},
    };
    EXPECT_EQ(text.ribbonSegments(summary), expected);
}

TEST(PastDayPreviewText, TimeRangesShowAnAmOrPmOnceWithinOneHalfOfTheDay) {
    const PastDayPreviewText english(newYork(), Locale("en_US"));
    const PastDayPreviewText german(newYork(), Locale("de_DE"));
    const struct {
        Date start;
        Date end;
        std::string english;
        std::string german;
    } cases[] = {
        {at(2025, 6, 10, 21, 0), at(2025, 6, 10, 22, 15), "9:00 \u2013 10:15" + nbsp + "PM",
         "21:00 \u2013 22:15"},
        {at(2025, 6, 10, 11, 45), at(2025, 6, 10, 12, 0),
         "11:45" + nbsp + "AM \u2013 12:00" + nbsp + "PM", "11:45 \u2013 12:00"},
        {at(2025, 6, 10, 23, 45), at(2025, 6, 11, 0, 30),
         "11:45" + nbsp + "PM \u2013 12:30" + nbsp + "AM", "23:45 \u2013 00:30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(english.timeRange({c.start, c.end}), c.english);
        EXPECT_EQ(german.timeRange({c.start, c.end}), c.german);
    }
}

TEST(PastDayPreviewText, AxisLabelsStandEverySixHoursOfTheLocalClockThenNow) {
    for (const Calendar& zone : zones) {
        SCOPED_TRACE(zone.timeZoneIdentifier());
        const auto at = [&](int day, int hour, int minute) {
            return wallDate(zone, 2025, 6, day, hour, minute);
        };
        const PastDayPreviewText text(zone, Locale("en_US"));
        using Labels = std::vector<DayRibbon::AxisLabel>;
        // Ending 14:07 the cutoff is 12:37: 12:00 is the last hour shown.
        EXPECT_EQ(text.axisLabels({at(10, 14, 7), at(11, 14, 7)}),
                  (Labels{{at(10, 18, 0), "6" + nbsp + "PM"},
                          {at(11, 0, 0), "12" + nbsp + "AM"},
                          {at(11, 6, 0), "6" + nbsp + "AM"},
                          {at(11, 12, 0), "12" + nbsp + "PM"},
                          {at(11, 14, 7), "Now"}}));
        // Not at the window's start itself; exactly 90 minutes before the end still counts.
        EXPECT_EQ(text.axisLabels({at(10, 6, 0), at(11, 1, 30)}),
                  (Labels{{at(10, 12, 0), "12" + nbsp + "PM"},
                          {at(10, 18, 0), "6" + nbsp + "PM"},
                          {at(11, 0, 0), "12" + nbsp + "AM"},
                          {at(11, 1, 30), "Now"}}));
    }
    const PastDayPreviewText german(newYork(), Locale("de_DE"));
    EXPECT_EQ(german.axisLabels({at(2025, 6, 10, 14, 7), at(2025, 6, 11, 14, 7)}).front().text,
              "18" + nbsp + "Uhr");
}

TEST(PastDayPreviewText, NightsRunFromEachMidnightToSixCutToTheWindow) {
    const Calendar saoPaulo("America/Sao_Paulo");
    const struct {
        const char* name;
        const Calendar& zone;
        DateInterval window;
        std::vector<DateInterval> nights;
    } cases[] = {
        {"an afternoon to the next",
         newYork(),
         {at(2025, 6, 10, 14, 7), at(2025, 6, 11, 14, 7)},
         {{at(2025, 6, 11, 0, 0), at(2025, 6, 11, 6, 0)}}},
        {"starting and ending inside nights",
         newYork(),
         {at(2025, 6, 10, 3, 0), at(2025, 6, 11, 3, 0)},
         {{at(2025, 6, 10, 3, 0), at(2025, 6, 10, 6, 0)},
          {at(2025, 6, 11, 0, 0), at(2025, 6, 11, 3, 0)}}},
        {"the night the clocks go back is an hour longer",
         newYork(),
         {at(2025, 11, 1, 12, 0), at(2025, 11, 2, 12, 0)},
         {{at(2025, 11, 2, 0, 0), seconds(at(2025, 11, 2, 0, 0), 7 * 3600)}}},
        // In 2018 São Paulo's clocks skipped from midnight to 01:00 on 4 November: that
        // night starts when the day does, and the next one at midnight again.
        {"a day without a midnight",
         saoPaulo,
         {wallDate(saoPaulo, 2018, 11, 3, 12, 0), wallDate(saoPaulo, 2018, 11, 5, 12, 0)},
         {{wallDate(saoPaulo, 2018, 11, 4, 1, 0), wallDate(saoPaulo, 2018, 11, 4, 6, 0)},
          {wallDate(saoPaulo, 2018, 11, 5, 0, 0), wallDate(saoPaulo, 2018, 11, 5, 6, 0)}}},
        {"a window inside the day", newYork(), {at(2025, 6, 10, 9, 0), at(2025, 6, 10, 17, 0)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PastDayPreviewText(c.zone, Locale("en_US")).nightIntervals(c.window), c.nights);
    }
}

} // namespace
} // namespace larkvale
