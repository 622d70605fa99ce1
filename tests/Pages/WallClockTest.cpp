#include "Pages/WallClock.h"

#include "PagesFixtures.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace pages_fixtures;
using Skipped = WallClock::Skipped;
using Repeated = WallClock::Repeated;

struct WallTime {
    int year, month, day, hour, minute;
};

std::optional<Date> wall(const Calendar& calendar, WallTime time, Skipped skipped,
                         Repeated repeated = Repeated::first) {
    return WallClock::date(calendar,
                           {.year = time.year,
                            .month = time.month,
                            .day = time.day,
                            .hour = time.hour,
                            .minute = time.minute},
                           skipped, repeated);
}

TEST(WallClock, SkippedTimesFollowTheChosenRule) {
    const Calendar saoPaulo("America/Sao_Paulo");
    const Calendar lordHowe("Australia/Lord_Howe");
    const struct {
        const Calendar& calendar;
        WallTime time;
        Date next;
        Date nextPreserving;
        Date previousPreserving;
    } cases[] = {
        // 02:00 to 03:00 does not exist on 9 March 2025 in New York.
        {newYork(),
         {2025, 3, 9, 2, 30},
         utc(2025, 3, 9, 7),
         utc(2025, 3, 9, 7, 30),
         utc(2025, 3, 9, 6, 30)},
        {newYork(), {2025, 3, 9, 2, 0}, utc(2025, 3, 9, 7), utc(2025, 3, 9, 7), utc(2025, 3, 9, 6)},
        // Midnight itself was skipped in Sao Paulo on 4 November 2018.
        {saoPaulo,
         {2018, 11, 4, 0, 30},
         utc(2018, 11, 4, 3),
         utc(2018, 11, 4, 3, 30),
         utc(2018, 11, 4, 2, 30)},
        // Lord Howe moves its clocks by half an hour.
        {lordHowe,
         {2025, 10, 5, 2, 15},
         utc(2025, 10, 4, 15, 30),
         utc(2025, 10, 4, 15, 45),
         utc(2025, 10, 4, 15, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calendar.timeZoneIdentifier());
        EXPECT_EQ(wall(c.calendar, c.time, Skipped::nextTime), c.next);
        EXPECT_EQ(wall(c.calendar, c.time, Skipped::nextTimePreservingSmallerComponents),
                  c.nextPreserving);
        EXPECT_EQ(wall(c.calendar, c.time, Skipped::previousTimePreservingSmallerComponents),
                  c.previousPreserving);
        EXPECT_EQ(wall(c.calendar, c.time, Skipped::strict), std::nullopt);
    }
}

TEST(WallClock, RepeatedTimesTakeTheFirstOrTheLastAndOrdinaryTimesAreOne) {
    const WallTime repeated{2025, 11, 2, 1, 30};
    EXPECT_EQ(wall(newYork(), repeated, Skipped::strict, Repeated::first), utc(2025, 11, 2, 5, 30));
    EXPECT_EQ(wall(newYork(), repeated, Skipped::strict, Repeated::last), utc(2025, 11, 2, 6, 30));
    for (const WallTime ordinary : {WallTime{2025, 3, 9, 6, 0}, WallTime{2025, 11, 2, 6, 0},
                                    WallTime{2025, 3, 9, 1, 59}, WallTime{2025, 11, 2, 2, 0}}) {
        SCOPED_TRACE(ordinary.hour);
        const auto first = wall(newYork(), ordinary, Skipped::strict, Repeated::first);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first, wall(newYork(), ordinary, Skipped::strict, Repeated::last));
        EXPECT_EQ(first, newYork().date({.year = ordinary.year,
                                         .month = ordinary.month,
                                         .day = ordinary.day,
                                         .hour = ordinary.hour,
                                         .minute = ordinary.minute}));
    }
    EXPECT_EQ(WallClock::date(newYork(), {.month = 3}, Skipped::nextTime, Repeated::first),
              std::nullopt);
}

} // namespace
} // namespace larkvale
