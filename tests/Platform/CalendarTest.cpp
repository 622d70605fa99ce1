#include "Platform/Calendar.h"

#include "Support/ScopedEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace larkvale {
namespace {

// "2024-03-30 23:00" or "2024-03-30 23:00:05", read as UTC.
Date utc(const std::string& text) {
    int year = 0;
    unsigned month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    if (std::sscanf(text.c_str(), "%d-%u-%u %d:%d:%d", &year, &month, &day, &hour, &minute,
                    &second) < 5) {
        throw std::invalid_argument("bad test time: " + text);
    }
    const std::chrono::sys_days days{std::chrono::year{year} / month / day};
    return Date(days + std::chrono::hours{hour} + std::chrono::minutes{minute} +
                std::chrono::seconds{second});
}

std::string iso(Date date) {
    const auto days = std::chrono::floor<std::chrono::days>(date);
    const std::chrono::year_month_day ymd{days};
    const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(date - days)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()));
    return text;
}

std::string iso(const std::optional<Date>& date) {
    return date ? iso(*date) : "none";
}

std::string iso(const std::optional<DateInterval>& interval) {
    return interval ? iso(interval->start) + " ..< " + iso(interval->end) : "none";
}

using Support::ScopedEnvironment;

TEST(Calendar, DaysAroundClockChangesStartAndEndAtTheRightInstants) {
    struct Case {
        const char* zone;
        const char* sample;
        const char* start;
        const char* end;
        double hours;
        int startHour;
    };
    const Case cases[] = {
        // Berlin springs forward 2024-03-31 02:00 CET.
        {"Europe/Berlin", "2024-03-30 22:30", "2024-03-29 23:00", "2024-03-30 23:00", 24, 0},
        {"Europe/Berlin", "2024-03-30 23:30", "2024-03-30 23:00", "2024-03-31 22:00", 23, 0},
        {"Europe/Berlin", "2024-03-31 10:00", "2024-03-30 23:00", "2024-03-31 22:00", 23, 0},
        {"Europe/Berlin", "2024-03-31 22:30", "2024-03-31 22:00", "2024-04-01 22:00", 24, 0},
        // Berlin falls back 2024-10-27 03:00 CEST; both 02:30s belong to that day.
        {"Europe/Berlin", "2024-10-27 00:30", "2024-10-26 22:00", "2024-10-27 23:00", 25, 0},
        {"Europe/Berlin", "2024-10-27 01:30", "2024-10-26 22:00", "2024-10-27 23:00", 25, 0},
        {"Europe/Berlin", "2024-10-27 23:30", "2024-10-27 23:00", "2024-10-28 23:00", 24, 0},
        {"America/New_York", "2024-03-10 06:30", "2024-03-10 05:00", "2024-03-11 04:00", 23, 0},
        {"America/New_York", "2024-03-10 07:30", "2024-03-10 05:00", "2024-03-11 04:00", 23, 0},
        {"America/New_York", "2024-11-03 05:30", "2024-11-03 04:00", "2024-11-04 05:00", 25, 0},
        {"America/New_York", "2024-11-03 06:30", "2024-11-03 04:00", "2024-11-04 05:00", 25, 0},
        // Santiago jumps from 00:00 to 01:00 on 2024-09-08: that day starts at 01:00.
        {"America/Santiago", "2024-09-08 03:30", "2024-09-07 04:00", "2024-09-08 04:00", 24, 0},
        {"America/Santiago", "2024-09-08 04:00", "2024-09-08 04:00", "2024-09-09 03:00", 23, 1},
        {"America/Santiago", "2024-09-09 02:59:59", "2024-09-08 04:00", "2024-09-09 03:00", 23, 1},
        // Sao Paulo did the same on 2018-11-04.
        {"America/Sao_Paulo", "2018-11-04 02:59", "2018-11-03 03:00", "2018-11-04 03:00", 24, 0},
        {"America/Sao_Paulo", "2018-11-04 15:00", "2018-11-04 03:00", "2018-11-05 02:00", 23, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.sample);
        const Calendar calendar(c.zone);
        const Date sample = utc(c.sample);
        const auto day = calendar.dayInterval(sample);
        ASSERT_TRUE(day);
        EXPECT_EQ(iso(day), std::string(c.start) + ":00 ..< " + c.end + ":00");
        EXPECT_EQ(calendar.startOfDay(sample), day->start);
        EXPECT_EQ(calendar.interval(CalendarUnit::day, sample), day);
        EXPECT_DOUBLE_EQ(day->duration().count(), c.hours * 3'600);
        EXPECT_EQ(calendar.hour(day->start), c.startHour);
        EXPECT_TRUE(calendar.isDate(sample, day->start));
        EXPECT_FALSE(calendar.isDate(sample, day->end));
    }
}

TEST(Calendar, OffsetsThatAreNotWholeMinutesShiftDaysAndHoursBySeconds) {
    struct Case {
        const char* zone;
        const char* sample;
        double offset;
        const char* dayStart;
        const char* hourStart;
    };
    const Case cases[] = {
        {"Europe/Amsterdam", "1920-01-15 12:00", 1'172, "1920-01-14 23:40:28",
         "1920-01-15 11:40:28"},
        {"Africa/Monrovia", "1960-06-15 12:00", -2'670, "1960-06-15 00:44:30",
         "1960-06-15 11:44:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const Calendar calendar(c.zone);
        const Date sample = utc(c.sample);
        EXPECT_DOUBLE_EQ(calendar.secondsFromGMT(sample).count(), c.offset);
        EXPECT_EQ(iso(calendar.startOfDay(sample)), c.dayStart);
        const auto hour = calendar.interval(CalendarUnit::hour, sample);
        ASSERT_TRUE(hour);
        EXPECT_EQ(iso(hour->start), c.hourStart);
        EXPECT_DOUBLE_EQ(hour->duration().count(), 3'600);
    }
}

TEST(Calendar, IntervalsFollowTheLocalClockAndTheFirstWeekday) {
    struct Case {
        CalendarUnit unit;
        const char* zone;
        int firstWeekday;
        const char* sample;
        const char* expected;
    };
    const Case cases[] = {
        // The repeated 01:00 hour in New York is two separate hours.
        {CalendarUnit::hour, "America/New_York", 1, "2024-11-03 05:30",
         "2024-11-03 05:00:00 ..< 2024-11-03 06:00:00"},
        {CalendarUnit::hour, "America/New_York", 1, "2024-11-03 06:30",
         "2024-11-03 06:00:00 ..< 2024-11-03 07:00:00"},
        // Lord Howe falls back half an hour at 02:00: the hours still tile time.
        {CalendarUnit::hour, "Australia/Lord_Howe", 1, "2024-04-06 14:50",
         "2024-04-06 14:00:00 ..< 2024-04-06 15:00:00"},
        {CalendarUnit::hour, "Australia/Lord_Howe", 1, "2024-04-06 15:10",
         "2024-04-06 15:00:00 ..< 2024-04-06 15:30:00"},
        {CalendarUnit::hour, "Asia/Kolkata", 1, "2024-05-01 10:10",
         "2024-05-01 09:30:00 ..< 2024-05-01 10:30:00"},
        {CalendarUnit::minute, "Asia/Kolkata", 1, "2024-05-01 10:10:42",
         "2024-05-01 10:10:00 ..< 2024-05-01 10:11:00"},
        {CalendarUnit::second, "UTC", 1, "2024-05-01 10:10:42",
         "2024-05-01 10:10:42 ..< 2024-05-01 10:10:43"},
        // Wednesday 2024-01-03; weeks run across the new year.
        {CalendarUnit::weekOfYear, "Europe/Berlin", 2, "2024-01-03 12:00",
         "2023-12-31 23:00:00 ..< 2024-01-07 23:00:00"},
        {CalendarUnit::weekOfYear, "Europe/Berlin", 1, "2024-01-03 12:00",
         "2023-12-30 23:00:00 ..< 2024-01-06 23:00:00"},
        // Sunday 2024-03-31, the day Berlin loses an hour.
        {CalendarUnit::weekOfYear, "Europe/Berlin", 2, "2024-03-31 10:00",
         "2024-03-24 23:00:00 ..< 2024-03-31 22:00:00"},
        {CalendarUnit::weekOfYear, "Europe/Berlin", 1, "2024-03-31 10:00",
         "2024-03-30 23:00:00 ..< 2024-04-06 22:00:00"},
        {CalendarUnit::month, "UTC", 1, "2024-02-15 12:00",
         "2024-02-01 00:00:00 ..< 2024-03-01 00:00:00"},
        {CalendarUnit::month, "Europe/Berlin", 1, "2024-10-15 12:00",
         "2024-09-30 22:00:00 ..< 2024-10-31 23:00:00"},
        {CalendarUnit::year, "America/New_York", 1, "2024-06-01 12:00",
         "2024-01-01 05:00:00 ..< 2025-01-01 05:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.sample);
        const Calendar calendar(c.zone, c.firstWeekday);
        const auto interval = calendar.interval(c.unit, utc(c.sample));
        EXPECT_EQ(iso(interval), c.expected);
        ASSERT_TRUE(interval);
        EXPECT_TRUE(interval->contains(utc(c.sample)));
    }
}

TEST(Calendar, AddingKeepsWallTimeForDaysAndClampsMonths) {
    struct Case {
        const char* zone;
        CalendarUnit unit;
        std::int64_t value;
        const char* from;
        const char* expected;
    };
    const Case cases[] = {
        {"UTC", CalendarUnit::year, -1, "2024-02-29 12:00", "2023-02-28 12:00:00"},
        {"UTC", CalendarUnit::year, 4, "2024-02-29 12:00", "2028-02-29 12:00:00"},
        {"UTC", CalendarUnit::month, 1, "2024-01-31 12:00", "2024-02-29 12:00:00"},
        {"UTC", CalendarUnit::month, 1, "2023-01-31 12:00", "2023-02-28 12:00:00"},
        {"UTC", CalendarUnit::month, -13, "2024-03-31 12:00", "2023-02-28 12:00:00"},
        {"UTC", CalendarUnit::month, 11, "2024-02-10 12:00", "2025-01-10 12:00:00"},
        // Noon stays noon across Berlin's spring change, in both directions.
        {"Europe/Berlin", CalendarUnit::day, 1, "2024-03-30 11:00", "2024-03-31 10:00:00"},
        {"Europe/Berlin", CalendarUnit::day, -1, "2024-03-31 10:00", "2024-03-30 11:00:00"},
        {"Europe/Berlin", CalendarUnit::month, 1, "2024-03-15 11:00", "2024-04-15 10:00:00"},
        {"America/New_York", CalendarUnit::day, 1, "2024-11-02 13:00", "2024-11-03 14:00:00"},
        {"America/New_York", CalendarUnit::weekOfYear, 1, "2024-10-30 13:00",
         "2024-11-06 14:00:00"},
        // Hours are elapsed time: 01:30 EST plus one hour is 03:30 EDT.
        {"America/New_York", CalendarUnit::hour, 1, "2024-03-10 06:30", "2024-03-10 07:30:00"},
        {"America/New_York", CalendarUnit::minute, -90, "2024-03-10 07:30", "2024-03-10 06:00:00"},
        {"America/New_York", CalendarUnit::second, 86'400, "2024-03-10 07:30",
         "2024-03-11 07:30:00"},
        // 02:30 on 2024-03-10 does not exist in New York; it moves on to 03:30 EDT.
        {"America/New_York", CalendarUnit::day, 1, "2024-03-09 07:30", "2024-03-10 07:30:00"},
        // 01:30 on 2024-11-03 happens twice; the first one counts.
        {"America/New_York", CalendarUnit::day, 1, "2024-11-02 05:30", "2024-11-03 05:30:00"},
        // 00:30 on 2024-09-08 does not exist in Santiago; it becomes 01:30.
        {"America/Santiago", CalendarUnit::day, 1, "2024-09-07 04:30", "2024-09-08 04:30:00"},
        // Apia skipped 2011-12-30: a wall time on it moves on by the whole day, to Dec 31.
        {"Pacific/Apia", CalendarUnit::day, 1, "2011-12-29 20:00", "2011-12-30 20:00:00"},
        {"Pacific/Apia", CalendarUnit::day, 2, "2011-12-29 20:00", "2011-12-30 20:00:00"},
        // Far, but within the years -9999 to 9999.
        {"UTC", CalendarUnit::year, 7'975, "2024-02-29 12:00", "9999-02-28 12:00:00"},
        {"UTC", CalendarUnit::second, -20'000'000'000, "2024-02-29 12:00", "1390-05-22 00:26:40"},
        // Beyond them.
        {"UTC", CalendarUnit::year, 7'976, "2024-02-29 12:00", "none"},
        {"UTC", CalendarUnit::month, std::numeric_limits<std::int64_t>::min(), "2024-02-29 12:00",
         "none"},
        {"UTC", CalendarUnit::day, std::numeric_limits<std::int64_t>::max(), "2024-02-29 12:00",
         "none"},
        {"UTC", CalendarUnit::hour, std::numeric_limits<std::int64_t>::max(), "2024-02-29 12:00",
         "none"},
        {"UTC", CalendarUnit::second, -400'000'000'000, "2024-02-29 12:00", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.from + " + " + std::to_string(c.value));
        const Calendar calendar(c.zone);
        EXPECT_EQ(iso(calendar.adding(c.unit, c.value, utc(c.from))), c.expected);
    }
}

TEST(Calendar, AddingKeepsFractionsOfASecond) {
    const Calendar calendar("Europe/Berlin");
    const Date from = utc("2024-03-30 11:00") + std::chrono::milliseconds(250);
    EXPECT_EQ(calendar.adding(CalendarUnit::day, 1, from),
              utc("2024-03-31 10:00") + std::chrono::milliseconds(250));
    EXPECT_EQ(calendar.adding(CalendarUnit::second, 1, from),
              utc("2024-03-30 11:00:01") + std::chrono::milliseconds(250));
}

TEST(Calendar, DateFromComponentsResolvesSkippedAndRepeatedWallTimes) {
    struct Case {
        const char* zone;
        DateComponents components;
        const char* expected;
    };
    const Case cases[] = {
        {"America/Santiago", {.year = 2024, .month = 9, .day = 8}, "2024-09-08 04:00:00"},
        {"America/New_York",
         {.year = 2024, .month = 3, .day = 10, .hour = 2, .minute = 30},
         "2024-03-10 07:30:00"},
        {"America/New_York",
         {.year = 2024, .month = 11, .day = 3, .hour = 1, .minute = 30},
         "2024-11-03 05:30:00"},
        {"Europe/Berlin", {.year = 2024}, "2023-12-31 23:00:00"},
        // Fields out of range carry over, as in date arithmetic.
        {"UTC", {.year = 2024, .month = 13, .day = 1}, "2025-01-01 00:00:00"},
        {"UTC", {.year = 2024, .month = 3, .day = 0, .hour = 25}, "2024-03-01 01:00:00"},
        {"UTC", {.month = 3, .day = 1}, "none"},
        {"UTC", {.year = 100'000}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.expected);
        EXPECT_EQ(iso(Calendar(c.zone).date(c.components)), c.expected);
    }
}

TEST(Calendar, ComponentsRoundTripThroughDate) {
    const Calendar calendar("Europe/Berlin", 2, 4);
    const Date sample = utc("2024-03-31 10:04:05");
    const DateComponents expected{.year = 2024,
                                  .month = 3,
                                  .day = 31,
                                  .hour = 12,
                                  .minute = 4,
                                  .second = 5,
                                  .weekday = 1,
                                  .weekOfYear = 13,
                                  .yearForWeekOfYear = 2024};
    EXPECT_EQ(calendar.components(sample), expected);
    EXPECT_EQ(calendar.date(expected), sample);
}

// A Date reaches far beyond the calendar's years: its fields are those of the first or last
// second of those years, and whatever cannot be said of it is empty, never wrong.
TEST(Calendar, EveryInstantADateHoldsHasFieldsWithinTheCalendarsYears) {
    using namespace std::chrono_literals;
    const Date first = utc("-9999-01-01 00:00");
    const Date last = utc("9999-12-31 23:59:59");
    const struct {
        const char* zone;
        Date instant;
        const char* fields;
    } cases[] = {
        {"UTC", Date::min(), "-9999-01-01 00:00:00"},
        {"UTC", first - 1us, "-9999-01-01 00:00:00"},
        {"UTC", first, "-9999-01-01 00:00:00"},
        {"UTC", last, "9999-12-31 23:59:59"},
        {"UTC", last + 1s, "9999-12-31 23:59:59"},
        {"UTC", Date::max(), "9999-12-31 23:59:59"},
        // Already the year 10000 there, and still the year -10000 here.
        {"Pacific/Kiritimati", last, "9999-12-31 23:59:59"},
        {"America/Los_Angeles", first, "-9999-01-01 00:00:00"},
        {"America/Los_Angeles", last, "9999-12-31 15:59:59"},
        {"Europe/Berlin", first, "-9999-01-01 00:53:28"},
        {"Europe/Berlin", Date::min(), "-9999-01-01 00:00:00"},
        {"Europe/Berlin", Date::max(), "9999-12-31 23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " +
                     std::to_string(c.instant.time_since_epoch().count()));
        for (const Calendar& calendar : {Calendar(c.zone), Calendar(c.zone, 2, 4)}) {
            const DateComponents fields = calendar.components(c.instant);
            char text[48];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", *fields.year,
                          *fields.month, *fields.day, *fields.hour, *fields.minute, *fields.second);
            EXPECT_EQ(std::string(text), c.fields);
            EXPECT_GE(*fields.weekday, 1);
            EXPECT_LE(*fields.weekday, 7);
            EXPECT_GE(*fields.weekOfYear, 1);
            EXPECT_LE(*fields.weekOfYear, 53);
            EXPECT_LE(std::abs(*fields.yearForWeekOfYear - *fields.year), 1);
            EXPECT_LE(calendar.startOfDay(c.instant), c.instant);
            for (const auto unit : {CalendarUnit::day, CalendarUnit::weekOfYear,
                                    CalendarUnit::month, CalendarUnit::year}) {
                if (const auto interval = calendar.interval(unit, c.instant)) {
                    EXPECT_TRUE(interval->contains(c.instant));
                }
                if (const auto later = calendar.adding(unit, 1, c.instant)) {
                    EXPECT_GT(*later, c.instant);
                }
            }
        }
    }
}

TEST(Calendar, WeekdayCountsFromSundayWhateverTheFirstWeekday) {
    const Calendar mondayFirst("Europe/Berlin", 2, 4);
    // Saturday 23:30 UTC is already Sunday in Berlin.
    const Date sample = utc("2024-03-30 23:30");
    EXPECT_EQ(mondayFirst.weekday(sample), 1);
    EXPECT_EQ(Calendar::weekdaySymbols()[mondayFirst.weekday(sample) - 1], "Sunday");
    EXPECT_EQ(Calendar::shortWeekdaySymbols()[Calendar::utc().weekday(sample) - 1], "Sat");
    EXPECT_EQ(mondayFirst.weekday(utc("2024-04-01 12:00")), 2);
}

TEST(Calendar, WeekendAndSameDayUseTheLocalDate) {
    const Calendar berlin("Europe/Berlin");
    const Calendar utc0 = Calendar::utc();
    // Friday 23:30 UTC is Saturday 00:30 in Berlin.
    const Date friday = utc("2024-03-29 23:30");
    EXPECT_TRUE(berlin.isDateInWeekend(friday));
    EXPECT_FALSE(utc0.isDateInWeekend(friday));
    EXPECT_FALSE(berlin.isDateInWeekend(utc("2024-04-01 00:30")));
    EXPECT_TRUE(berlin.isDateInWeekend(utc("2024-03-31 21:59"))) << "Sunday";
    EXPECT_TRUE(berlin.isDate(friday, utc("2024-03-30 20:00")));
    EXPECT_FALSE(utc0.isDate(friday, utc("2024-03-30 20:00")));
    // Before 1970 a midnight still opens its own day.
    EXPECT_TRUE(utc0.isDate(utc("1969-12-31 00:00"), utc("1969-12-31 23:59")));
    EXPECT_FALSE(utc0.isDate(utc("1969-12-31 00:00"), utc("1969-12-30 23:59")));
}

TEST(Calendar, TheWeekendIsTheLocalesAndCanBeGiven) {
    const struct {
        const char* locale;
        Weekdays weekend;
    } cases[] = {
        {"ar_SA.UTF-8", {6, 7}}, // Friday and Saturday
        {"he_IL.UTF-8", {6, 7}},
        {"ar_EG", {6, 7}},
        {"fa_IR.UTF-8", {6}},    // Friday alone
        {"hi_IN", {1}},          // Sunday alone
        {"en_US.UTF-8", {7, 1}}, // Saturday and Sunday
        {"de_DE.UTF-8@euro", {7, 1}},
        {"C", {7, 1}},
        {"C.UTF-8", {7, 1}},
        {"POSIX", {7, 1}},
        {"", {7, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Calendar::weekendOfLocale(c.locale), c.weekend) << c.locale;
    }

    const Calendar riyadh("Asia/Riyadh", 1, 1, Calendar::weekendOfLocale("ar_SA"));
    EXPECT_TRUE(riyadh.isDateInWeekend(utc("2024-03-29 12:00")));  // Friday
    EXPECT_TRUE(riyadh.isDateInWeekend(utc("2024-03-30 12:00")));  // Saturday
    EXPECT_FALSE(riyadh.isDateInWeekend(utc("2024-03-31 12:00"))); // Sunday
    EXPECT_FALSE(riyadh.isDateInWeekend(utc("2024-03-28 20:59")));
    EXPECT_TRUE(riyadh.isDateInWeekend(utc("2024-03-28 21:00"))) << "Friday 00:00 in Riyadh";
    EXPECT_NE(riyadh, Calendar("Asia/Riyadh"));
    EXPECT_THROW(Weekdays({0}), std::invalid_argument);
    EXPECT_THROW(Weekdays({8}), std::invalid_argument);

    for (const auto& [locale, weekend] :
         {std::pair{"ar_SA.UTF-8", Weekdays{6, 7}}, std::pair{"C", Weekdays{7, 1}}}) {
        const ScopedEnvironment all("LC_ALL", locale);
        EXPECT_EQ(Calendar::current().weekend(), weekend) << locale;
    }
    const ScopedEnvironment all("LC_ALL", "");
    const ScopedEnvironment time("LC_TIME", "he_IL.UTF-8");
    EXPECT_EQ(Calendar::current().weekend(), (Weekdays{6, 7}));
}

TEST(Calendar, WeekOfYearFollowsFirstWeekdayAndMinimumDays) {
    struct Case {
        const char* zone;
        int firstWeekday;
        int minimumDays;
        const char* sample;
        int week;
        int yearForWeek;
    };
    const Case cases[] = {
        // Sunday first, any day of January makes week 1.
        {"UTC", 1, 1, "2023-12-30 12:00", 52, 2023},
        {"UTC", 1, 1, "2023-12-31 12:00", 1, 2024},
        {"UTC", 1, 1, "2024-01-06 12:00", 1, 2024},
        {"UTC", 1, 1, "2024-01-07 12:00", 2, 2024},
        {"UTC", 1, 1, "2021-12-25 12:00", 52, 2021},
        {"UTC", 1, 1, "2021-12-26 12:00", 1, 2022},
        {"UTC", 1, 1, "2022-01-01 12:00", 1, 2022},
        // Monday first, four days needed: the ISO weeks.
        {"UTC", 2, 4, "2021-01-03 12:00", 53, 2020},
        {"UTC", 2, 4, "2021-01-04 12:00", 1, 2021},
        {"UTC", 2, 4, "2024-12-29 12:00", 52, 2024},
        {"UTC", 2, 4, "2024-12-30 12:00", 1, 2025},
        {"UTC", 2, 4, "2026-01-01 12:00", 1, 2026},
        {"UTC", 2, 4, "2027-01-01 12:00", 53, 2026},
        // The local date decides: this is Monday 2024-12-30 in Auckland.
        {"Pacific/Auckland", 2, 4, "2024-12-29 12:00", 1, 2025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + " first weekday " + std::to_string(c.firstWeekday));
        const auto components =
            Calendar(c.zone, c.firstWeekday, c.minimumDays).components(utc(c.sample));
        EXPECT_EQ(components.weekOfYear, c.week);
        EXPECT_EQ(components.yearForWeekOfYear, c.yearForWeek);
    }
}

TEST(Calendar, RejectsUnknownZonesAndWeekRules) {
    EXPECT_THROW(Calendar("Mars/Olympus_Mons"), std::invalid_argument);
    EXPECT_THROW(Calendar(""), std::invalid_argument);
    EXPECT_THROW(Calendar("UTC", 0), std::invalid_argument);
    EXPECT_THROW(Calendar("UTC", 8), std::invalid_argument);
    EXPECT_THROW(Calendar("UTC", 1, 0), std::invalid_argument);
    EXPECT_THROW(Calendar("UTC", 1, 8), std::invalid_argument);
    EXPECT_EQ(Calendar::utc().timeZoneIdentifier(), "UTC");
}

TEST(Calendar, CurrentTakesTheZoneFromTZ) {
    const struct {
        const char* tz;
        const char* expected;
    } cases[] = {
        {"Asia/Tokyo", "Asia/Tokyo"},
        {":Pacific/Auckland", "Pacific/Auckland"},
        {":/usr/share/zoneinfo/America/Sao_Paulo", "America/Sao_Paulo"},
        {":/usr/share/zoneinfo/posix/Europe/Berlin", "Europe/Berlin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        const ScopedEnvironment tz("TZ", c.tz);
        EXPECT_EQ(Calendar::current().timeZoneIdentifier(), c.expected);
    }

    std::string systemZone;
    {
        const ScopedEnvironment tz("TZ", "");
        systemZone = Calendar::current().timeZoneIdentifier();
    }
    const ScopedEnvironment tz("TZ", "Not/A_Zone");
    EXPECT_EQ(Calendar::current().timeZoneIdentifier(), systemZone);
}

TEST(Calendar, CurrentTakesWeekRulesFromTheLocale) {
    {
        const ScopedEnvironment locale("LC_ALL", "C");
        const Calendar calendar = Calendar::current();
        EXPECT_EQ(calendar.firstWeekday(), 1);
        EXPECT_EQ(calendar.minimumDaysInFirstWeek(), 1);
    }
    const ScopedEnvironment locale("LC_ALL", "de_DE.UTF-8");
    if (const locale_t german = newlocale(LC_TIME_MASK, "", locale_t{})) {
        freelocale(german);
    } else {
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    const Calendar calendar = Calendar::current();
    EXPECT_EQ(calendar.firstWeekday(), 2);
    EXPECT_EQ(calendar.minimumDaysInFirstWeek(), 4);
}

} // namespace
} // namespace larkvale
