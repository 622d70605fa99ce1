#include "Components/TrendAxis.h"

#include "Support/ComponentInputs.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::english;
using Support::instant;

std::vector<double> gapsInHours(const std::vector<TrendAxis::Mark>& marks) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < marks.size(); ++i) {
        gaps.push_back(Seconds(marks[i].date - marks[i - 1].date).count() / 3600);
    }
    return gaps;
}

std::vector<std::string> labels(const std::vector<TrendAxis::Mark>& marks) {
    std::vector<std::string> texts;
    for (const auto& mark : marks) {
        texts.push_back(mark.label);
    }
    return texts;
}

TEST(TrendAxis, StridesAndFormatsPerRange) {
    EXPECT_EQ(TrendAxis::stride(TrendRange::hour), (TrendAxis::Stride{CalendarUnit::minute, 10}));
    EXPECT_EQ(TrendAxis::stride(TrendRange::day), (TrendAxis::Stride{CalendarUnit::hour, 3}));
    EXPECT_EQ(TrendAxis::stride(TrendRange::week), (TrendAxis::Stride{CalendarUnit::day, 1}));
    EXPECT_EQ(TrendAxis::stride(TrendRange::month), (TrendAxis::Stride{CalendarUnit::day, 7}));
    EXPECT_EQ(TrendAxis::format(TrendRange::hour), DisplayLocale::TimeText::hourMinute);
    EXPECT_EQ(TrendAxis::format(TrendRange::day), DisplayLocale::TimeText::hour);
    EXPECT_EQ(TrendAxis::format(TrendRange::week), DisplayLocale::TimeText::weekday);
    EXPECT_EQ(TrendAxis::format(TrendRange::month), DisplayLocale::TimeText::dayOfMonth);
}

// A day with a clock change keeps its marks on the wall clock's 0:00, 3:00, ... and has
// one irregular gap where the hour is skipped or repeated.
TEST(TrendAxis, DaysWithAClockChangeKeepWallClockMarks) {
    struct Case {
        const char* zone;
        const char* start;
        const char* end;
        double firstGap;
        double total;
    };
    const Case cases[] = {
        {"America/New_York", "2024-03-10T05:00:00Z", "2024-03-11T04:00:00Z", 2, 23},
        {"America/New_York", "2024-11-03T04:00:00Z", "2024-11-04T05:00:00Z", 4, 25},
        {"Europe/Berlin", "2024-03-30T23:00:00Z", "2024-03-31T22:00:00Z", 2, 23},
        {"Europe/Berlin", "2024-10-26T22:00:00Z", "2024-10-27T23:00:00Z", 4, 25},
        {"Europe/Berlin", "2024-06-11T22:00:00Z", "2024-06-12T22:00:00Z", 3, 24},
    };
    const std::vector<std::string> hours = {"12\u202FAM", "3\u202FAM",  "6\u202FAM",
                                            "9\u202FAM",  "12\u202FPM", "3\u202FPM",
                                            "6\u202FPM",  "9\u202FPM",  "12\u202FAM"};
    for (const auto& c : cases) {
        const Calendar calendar(c.zone);
        const auto marks = TrendAxis::xMarks(TrendRange::day, {instant(c.start), instant(c.end)},
                                             calendar, english);
        ASSERT_EQ(marks.size(), 9u) << c.zone << " " << c.start;
        EXPECT_EQ(marks.front().date, instant(c.start));
        EXPECT_EQ(marks.back().date, instant(c.end));
        EXPECT_EQ(labels(marks), hours) << c.zone << " " << c.start;
        const auto gaps = gapsInHours(marks);
        EXPECT_EQ(gaps.front(), c.firstGap) << c.zone << " " << c.start;
        for (std::size_t i = 1; i < gaps.size(); ++i) {
            EXPECT_EQ(gaps[i], 3) << c.zone << " " << c.start << " gap " << i;
        }
        double total = 0;
        for (const double gap : gaps) {
            total += gap;
        }
        EXPECT_EQ(total, c.total);
    }
}

TEST(TrendAxis, TheRepeatedHourOfAClockChangeGetsItsOwnMarks) {
    // 1:00 EST, the second 1 o'clock of 3 November 2024 in New York.
    const Calendar calendar("America/New_York");
    const auto marks = TrendAxis::xMarks(
        TrendRange::hour, {instant("2024-11-03T06:00:00Z"), instant("2024-11-03T07:00:00Z")},
        calendar, english);
    EXPECT_EQ(labels(marks), (std::vector<std::string>{
                                 "1:00\u202FAM", "1:10\u202FAM", "1:20\u202FAM", "1:30\u202FAM",
                                 "1:40\u202FAM", "1:50\u202FAM", "2:00\u202FAM"}));
    EXPECT_EQ(gapsInHours(marks), std::vector<double>(6, 1.0 / 6));
}

TEST(TrendAxis, WeeksMarkEachLocalMidnightAndMonthsEverySeventhDay) {
    const Calendar berlin("Europe/Berlin", 2, 4);
    // The week of the spring change: Sunday is 23 hours long.
    const auto week = TrendAxis::xMarks(
        TrendRange::week, {instant("2024-03-24T23:00:00Z"), instant("2024-03-31T22:00:00Z")},
        berlin, english);
    EXPECT_EQ(labels(week),
              (std::vector<std::string>{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Mon"}));
    EXPECT_EQ(gapsInHours(week), (std::vector<double>{24, 24, 24, 24, 24, 24, 23}));

    const auto month = TrendAxis::xMarks(
        TrendRange::month, {instant("2024-02-29T23:00:00Z"), instant("2024-03-31T22:00:00Z")},
        berlin, english);
    EXPECT_EQ(labels(month), (std::vector<std::string>{"1", "8", "15", "22", "29", "1"}));
    EXPECT_EQ(month[3].date, instant("2024-03-21T23:00:00Z"));
    EXPECT_EQ(month[4].date, instant("2024-03-28T23:00:00Z"));

    // A period that starts mid-stride takes the calendar's steps inside it only.
    const auto partial = TrendAxis::xMarks(
        TrendRange::hour, {instant("2024-06-12T09:05:00Z"), instant("2024-06-12T09:35:00Z")},
        Calendar::utc(), english);
    EXPECT_EQ(labels(partial),
              (std::vector<std::string>{"9:10\u202FAM", "9:20\u202FAM", "9:30\u202FAM"}));
}

TEST(TrendAxis, LabelsFollowTheLocale) {
    const Calendar calendar("Europe/Berlin", 2, 4);
    const DateInterval day{instant("2024-06-11T22:00:00Z"), instant("2024-06-12T22:00:00Z")};
    EXPECT_EQ(TrendAxis::xMarks(TrendRange::day, day, calendar, DisplayLocale("de_DE"))[3].label,
              "09 Uhr");
    EXPECT_EQ(TrendAxis::xMarks(TrendRange::day, day, calendar, DisplayLocale("en_GB"))[5].label,
              "15");
    EXPECT_EQ(TrendAxis::xMarks(TrendRange::week, day, calendar, DisplayLocale("de_DE"))[0].label,
              "Mi");
}

TEST(TrendAxis, AnUpsideDownPeriodHasNoMarks) {
    EXPECT_TRUE(
        TrendAxis::xMarks(TrendRange::day,
                          {instant("2024-06-12T00:00:00Z"), instant("2024-06-11T00:00:00Z")},
                          Calendar::utc(), english)
            .empty());
}

} // namespace
} // namespace larkvale
