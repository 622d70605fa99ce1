#include "Pages/TrendPeriods.h"

#include "PagesFixtures.h"

#include <climits>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace pages_fixtures;

// The US week starts on Sunday; the German one on Monday, its first week holding four days.
const Calendar american("America/New_York", 1, 1);
const Calendar german("America/New_York", 2, 4);
const FormatDefaults usDefaults{english, american};
const FormatDefaults germanDefaults{Locale("de_DE"), german};

struct Case {
    const char* name;
    TrendRange range;
    int offset;
    Date now;
    Date start;
    Date end;
    const char* english;
    const char* german;
};

void check(const Case& c, const Calendar& calendar, const FormatDefaults& defaults,
           const char* label, bool checkPeriod) {
    const DateInterval period = TrendPeriods::period(c.range, c.offset, c.now, calendar);
    if (checkPeriod) {
        EXPECT_EQ(period.start, c.start);
        EXPECT_EQ(period.end, c.end);
    }
    EXPECT_EQ(
        plainSpaces(TrendPeriods::label(c.range, c.offset, period, c.now, calendar, defaults)),
        label);
}

TEST(TrendPeriods, DaysMonthsAndWeeksAroundTheSpringChange) {
    const Date sunday = at(2025, 3, 9, 12);
    const Case cases[] = {
        // The day of the change has 23 hours.
        {"today", TrendRange::day, 0, sunday, utc(2025, 3, 9, 5), utc(2025, 3, 10, 4), "Today",
         "Today"},
        {"yesterday", TrendRange::day, -1, sunday, utc(2025, 3, 8, 5), utc(2025, 3, 9, 5),
         "Yesterday", "Yesterday"},
        {"two days back", TrendRange::day, -2, sunday, utc(2025, 3, 7, 5), utc(2025, 3, 8, 5),
         "Fri, Mar 7", "Fr., 7. März"},
        {"a day ahead", TrendRange::day, 1, sunday, utc(2025, 3, 10, 4), utc(2025, 3, 11, 4),
         "Mon, Mar 10", "Mo., 10. März"},
        {"this month", TrendRange::month, 0, sunday, utc(2025, 3, 1, 5), utc(2025, 4, 1, 4),
         "This month", "This month"},
        {"last month", TrendRange::month, -1, sunday, utc(2025, 2, 1, 5), utc(2025, 3, 1, 5),
         "Last month", "Last month"},
        {"a year and two months back", TrendRange::month, -14, sunday, utc(2024, 1, 1, 5),
         utc(2024, 2, 1, 5), "January 2024", "Januar 2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c, american, usDefaults, c.english, true);
        check(c, german, germanDefaults, c.german, true);
    }
}

TEST(TrendPeriods, WeeksBeginOnTheCalendarsFirstWeekday) {
    const Date wednesday = at(2025, 3, 12, 9);
    const Case sundayFirst[] = {
        {"this week", TrendRange::week, 0, wednesday, utc(2025, 3, 9, 5), utc(2025, 3, 16, 4),
         "This week", ""},
        {"last week", TrendRange::week, -1, wednesday, utc(2025, 3, 2, 5), utc(2025, 3, 9, 5),
         "Last week", ""},
        {"two weeks back, over a month's end", TrendRange::week, -2, wednesday, utc(2025, 2, 23, 5),
         utc(2025, 3, 2, 5), "Feb 23 \u2013 Mar 1", ""},
    };
    for (const Case& c : sundayFirst) {
        SCOPED_TRACE(c.name);
        check(c, american, usDefaults, c.english, true);
    }
    const Case mondayFirst[] = {
        {"this week", TrendRange::week, 0, wednesday, utc(2025, 3, 10, 4), utc(2025, 3, 17, 4), "",
         "This week"},
        {"two weeks back, over a month's end", TrendRange::week, -2, wednesday, utc(2025, 2, 24, 5),
         utc(2025, 3, 3, 5), "", "24. Feb. \u2013 2. März"},
        {"three weeks back", TrendRange::week, -3, wednesday, utc(2025, 2, 17, 5),
         utc(2025, 2, 24, 5), "", "17. Feb. \u2013 23. Feb."},
    };
    for (const Case& c : mondayFirst) {
        SCOPED_TRACE(c.name);
        check(c, german, germanDefaults, c.german, true);
    }
}

TEST(TrendPeriods, HoursAcrossBothClockChanges) {
    const Case cases[] = {
        {"the first hour after the spring change", TrendRange::hour, 0, at(2025, 3, 9, 3, 30),
         utc(2025, 3, 9, 7), utc(2025, 3, 9, 8), "3 AM \u2013 4 AM", "03 Uhr \u2013 04 Uhr"},
        // One hour of elapsed time back from 03:00 is 01:00: 02:00 never came.
        {"the hour before it", TrendRange::hour, -1, at(2025, 3, 9, 3, 30), utc(2025, 3, 9, 6),
         utc(2025, 3, 9, 7), "1 AM \u2013 3 AM", "01 Uhr \u2013 03 Uhr"},
        {"an hour of the day before", TrendRange::hour, -5, at(2025, 3, 9, 3, 30),
         utc(2025, 3, 9, 2), utc(2025, 3, 9, 3), "Mar 8, 9 PM \u2013 10 PM",
         "8. März, 21 Uhr \u2013 22 Uhr"},
        {"just after midnight", TrendRange::hour, -1, at(2025, 3, 10, 0, 30), utc(2025, 3, 10, 3),
         utc(2025, 3, 10, 4), "Mar 9, 11 PM \u2013 12 AM", "9. März, 23 Uhr \u2013 00 Uhr"},
        {"the last hour of today", TrendRange::hour, 0, at(2025, 3, 9, 23, 30), utc(2025, 3, 10, 3),
         utc(2025, 3, 10, 4), "11 PM \u2013 12 AM", "23 Uhr \u2013 00 Uhr"},
        // 01:30 standard time, the second time the clock shows it.
        {"the repeated hour, second pass", TrendRange::hour, 0, utc(2025, 11, 2, 6, 30),
         utc(2025, 11, 2, 6), utc(2025, 11, 2, 7), "1 AM \u2013 2 AM", "01 Uhr \u2013 02 Uhr"},
        {"the repeated hour, first pass", TrendRange::hour, -1, utc(2025, 11, 2, 6, 30),
         utc(2025, 11, 2, 5), utc(2025, 11, 2, 6), "1 AM \u2013 1 AM", "01 Uhr \u2013 01 Uhr"},
        {"midnight before it", TrendRange::hour, -2, utc(2025, 11, 2, 6, 30), utc(2025, 11, 2, 4),
         utc(2025, 11, 2, 5), "12 AM \u2013 1 AM", "00 Uhr \u2013 01 Uhr"},
        // The day of the autumn change has 25 hours.
        {"the long day", TrendRange::day, 0, utc(2025, 11, 2, 6, 30), utc(2025, 11, 2, 4),
         utc(2025, 11, 3, 5), "Today", "Today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c, american, usDefaults, c.english, true);
        check(c, german, germanDefaults, c.german, true);
    }
}

TEST(TrendPeriods, AnOffsetBeyondTheCalendarGivesTheCurrentPeriod) {
    const Date now = at(2025, 3, 9, 12);
    for (const TrendRange range : allCases<TrendRange>()) {
        SCOPED_TRACE(rawValue(range));
        const DateInterval current = TrendPeriods::period(range, 0, now, american);
        EXPECT_EQ(TrendPeriods::period(range, INT_MIN, now, american), current);
        EXPECT_EQ(TrendPeriods::period(range, INT_MAX, now, american), current);
    }
}

TEST(TrendPeriods, DayStartsAreLocalMidnights) {
    const auto starts = [](const DateInterval& period) {
        return TrendPeriods::dayStarts(period, american);
    };
    const DateInterval springWeek =
        TrendPeriods::period(TrendRange::week, 0, at(2025, 3, 9), american);
    std::vector<Date> midnights;
    for (int day = 9; day <= 15; ++day) {
        midnights.push_back(at(2025, 3, day));
    }
    EXPECT_EQ(starts(springWeek), midnights);
    EXPECT_EQ(starts(TrendPeriods::period(TrendRange::week, 0, at(2025, 11, 2), american)).size(),
              7U);

    const struct {
        Date now;
        TrendRange range;
        std::size_t days;
    } counts[] = {
        {at(2025, 3, 9), TrendRange::month, 31},      {at(2025, 2, 9), TrendRange::month, 28},
        {at(2024, 2, 9), TrendRange::month, 29},      {at(2025, 3, 9, 12), TrendRange::day, 1},
        {at(2025, 3, 9, 3, 30), TrendRange::hour, 1},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(rawValue(c.range));
        EXPECT_EQ(starts(TrendPeriods::period(c.range, 0, c.now, american)).size(), c.days);
    }
    EXPECT_EQ(starts({at(2025, 3, 9, 3, 30), at(2025, 3, 9, 4, 30)}),
              (std::vector<Date>{at(2025, 3, 9)}));
    // A period that begins inside a day starts with that day.
    EXPECT_EQ(starts({at(2025, 11, 1, 12), at(2025, 11, 3, 6)}),
              (std::vector<Date>{at(2025, 11, 1), at(2025, 11, 2), at(2025, 11, 3)}));
    EXPECT_TRUE(starts({at(2025, 3, 9), at(2025, 3, 9)}).empty());
}

} // namespace
} // namespace larkvale
