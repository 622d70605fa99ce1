#include "Platform/TimeZone.h"

#include "Platform/Calendar.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace larkvale {
namespace {

constexpr std::int64_t hour = 3'600;

// Seconds since the epoch of a UTC wall time.
std::int64_t utcSeconds(int year, int month, int day, int hourOfDay = 0) {
    const auto date =
        Calendar::utc().date({.year = year, .month = month, .day = day, .hour = hourOfDay});
    return std::chrono::floor<std::chrono::seconds>(*date).time_since_epoch().count();
}

TEST(PosixZoneRule, ReadsTheFootersZoneFilesCarry) {
    const struct {
        const char* text;
        std::int64_t at;
        std::int64_t offset;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", utcSeconds(2040, 7, 1), 2 * hour},
        {"CET-1CEST,M3.5.0,M10.5.0/3", utcSeconds(2040, 1, 1), hour},
        {"<+0330>-3:30", utcSeconds(2040, 7, 1), 3 * hour + 1'800},
        {"<-0930>9:30", utcSeconds(2040, 7, 1), -(9 * hour + 1'800)},
        {"UTC0", utcSeconds(2040, 7, 1), 0},
        // Southern summer: daylight time spans the turn of the year.
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", utcSeconds(2045, 1, 15), 11 * hour},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", utcSeconds(2045, 7, 1), 10 * hour},
        // Daylight time behind standard time (Dublin's winter).
        {"IST-1GMT0,M10.5.0,M3.5.0/1", utcSeconds(2040, 7, 1), hour},
        {"IST-1GMT0,M10.5.0,M3.5.0/1", utcSeconds(2040, 1, 1), 0},
        // Rule times before midnight and beyond a day.
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", utcSeconds(2040, 7, 1), -hour},
        {"EET-2EEST,M3.4.4/50,M10.4.4/50", utcSeconds(2040, 7, 1), 3 * hour},
        // Day numbers: J counts no February 29, a plain number does.
        {"XST-1XDT,J60,J300", utcSeconds(2040, 3, 1, 12), 2 * hour},
        {"XST-1XDT,J60,J300", utcSeconds(2040, 2, 29, 12), hour},
        {"XST-1XDT,59,300", utcSeconds(2040, 2, 29, 12), 2 * hour},
        // Daylight time all year: no change at the turn of the year.
        {"EST5EDT,0/0,J365/25", utcSeconds(2040, 1, 1), -4 * hour},
        {"EST5EDT,0/0,J365/25", utcSeconds(2040, 12, 31, 23), -4 * hour},
    };
    for (const auto& c : cases) {
        const auto rule = PosixZoneRule::parse(c.text);
        ASSERT_TRUE(rule) << c.text;
        EXPECT_EQ(rule->period(c.at).offset, c.offset) << c.text;
    }

    for (const char* text :
         {"", "CE-1", "CET", "CET-1CEST", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0",
          "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,J0,J365", "<+03-3",
          "CET-1CEST,M3.5.0,M10.5.0/3x", "CET-168", "CET-1CEST,M3.5.0/1:60,J5"}) {
        EXPECT_EQ(PosixZoneRule::parse(text), std::nullopt) << text;
    }
}

TEST(TimeZone, KeepsDaylightTimeAfter2037) {
    const struct {
        const char* zone;
        std::int64_t at;
        std::int64_t offset;
    } cases[] = {
        {"Europe/Berlin", utcSeconds(2037, 7, 1), 2 * hour}, // still listed in the file
        {"Europe/Berlin", utcSeconds(2040, 7, 1), 2 * hour},
        {"Europe/Berlin", utcSeconds(2040, 1, 1), hour},
        {"Europe/Berlin", utcSeconds(9999, 7, 1), 2 * hour},
        {"America/New_York", utcSeconds(2050, 7, 1), -4 * hour},
        {"America/New_York", utcSeconds(2050, 1, 1), -5 * hour},
        {"Australia/Sydney", utcSeconds(2045, 1, 15), 11 * hour},
        {"Australia/Sydney", utcSeconds(2045, 7, 1), 10 * hour},
        {"Europe/Dublin", utcSeconds(2040, 7, 1), hour},
        {"America/Nuuk", utcSeconds(2040, 7, 1), -hour},
        {"Asia/Jerusalem", utcSeconds(2040, 7, 1), 3 * hour},
        {"America/Santiago", utcSeconds(2040, 12, 1), -3 * hour},
        {"Pacific/Chatham", utcSeconds(2040, 1, 1), 13 * hour + 45 * 60},
        {"Asia/Tokyo", utcSeconds(2040, 7, 1), 9 * hour},
        {"UTC", utcSeconds(2040, 7, 1), 0},
    };
    for (const auto& c : cases) {
        const TimeZone* zone = TimeZone::find(c.zone);
        ASSERT_NE(zone, nullptr) << c.zone;
        EXPECT_EQ(zone->period(c.at).offset, c.offset) << c.zone << " at " << c.at;
    }
    EXPECT_EQ(TimeZone::find("Europe/Berlin"), TimeZone::find("Europe/Berlin"));
    EXPECT_EQ(TimeZone::find("Mars/Olympus_Mons"), nullptr);
    EXPECT_EQ(TimeZone::find("../../etc/passwd"), nullptr);
}

TEST(TimeZone, CalendarDaysAfter2037HaveTheirClockChanges) {
    const Calendar berlin("Europe/Berlin");
    const auto date = [](std::int64_t seconds) { return Date(std::chrono::seconds(seconds)); };
    // 25 March 2040: 02:00 becomes 03:00; 28 October: 03:00 becomes 02:00.
    EXPECT_EQ(berlin.dayInterval(date(utcSeconds(2040, 3, 25, 12)))->duration(),
              Seconds(23 * hour));
    EXPECT_EQ(berlin.dayInterval(date(utcSeconds(2040, 10, 28, 12)))->duration(),
              Seconds(25 * hour));
    EXPECT_EQ(berlin.startOfDay(date(utcSeconds(2040, 3, 25, 12))),
              date(utcSeconds(2040, 3, 24, 23)));
    EXPECT_EQ(berlin.date({.year = 2040, .month = 3, .day = 25, .hour = 2, .minute = 30}),
              date(utcSeconds(2040, 3, 25, 1) + 1'800))
        << "a skipped wall time moves on by the gap";
    EXPECT_EQ(berlin.date({.year = 2040, .month = 10, .day = 28, .hour = 2, .minute = 30}),
              date(utcSeconds(2040, 10, 28, 0) + 1'800))
        << "a repeated wall time takes its first instant";
    EXPECT_EQ(berlin.interval(CalendarUnit::hour, date(utcSeconds(2040, 3, 25, 1))),
              (DateInterval{date(utcSeconds(2040, 3, 25, 1)), date(utcSeconds(2040, 3, 25, 2))}));

    // Santiago's clocks skip midnight: 2 September 2040 begins at 01:00.
    const Calendar santiago("America/Santiago");
    EXPECT_EQ(santiago.startOfDay(date(utcSeconds(2040, 9, 2, 16))),
              date(utcSeconds(2040, 9, 2, 4)));
}

// glibc reads the footer as well, independently of us: the two must agree for years after
// the files' listed changes, at every change and between them.
TEST(TimeZone, AgreesWithTheCLibraryAfterTheListedChanges) {
    const char* zones[] = {"Europe/Berlin",       "America/New_York", "Australia/Sydney",
                           "Europe/Dublin",       "America/Nuuk",     "Asia/Jerusalem",
                           "America/Santiago",    "Pacific/Chatham",  "Asia/Gaza",
                           "Australia/Lord_Howe", "America/Havana",   "Pacific/Auckland"};
    const std::optional<std::string> savedTZ =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
    const auto cOffset = [](std::int64_t seconds) {
        const auto instant = static_cast<std::time_t>(seconds);
        std::tm local{};
        localtime_r(&instant, &local);
        return static_cast<std::int64_t>(local.tm_gmtoff);
    };
    for (const char* name : zones) {
        SCOPED_TRACE(name);
        setenv("TZ", (std::string(":") + name).c_str(), 1);
        tzset();
        const TimeZone* zone = TimeZone::find(name);
        ASSERT_NE(zone, nullptr);
        int changes = 0;
        for (std::int64_t at = utcSeconds(2036, 1, 1); at < utcSeconds(2046, 1, 1);
             at += 6 * hour) {
            const auto period = zone->period(at);
            ASSERT_EQ(period.offset, cOffset(at)) << at;
            if (period.begin > at - 6 * hour) {
                ++changes;
                EXPECT_EQ(cOffset(period.begin), period.offset) << period.begin;
                EXPECT_NE(cOffset(period.begin - 1), period.offset) << period.begin;
                EXPECT_EQ(zone->period(period.begin - 1).end, period.begin);
            }
        }
        EXPECT_GE(changes, 18) << "two changes a year";
    }
    if (savedTZ) {
        setenv("TZ", savedTZ->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace
} // namespace larkvale
