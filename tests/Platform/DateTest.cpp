#include "Platform/Date.h"

#include <gtest/gtest.h>

namespace larkvale {

TEST(Date, UnixSecondsRoundTripKeepsFractions) {
    for (double seconds : {0.0, 1.5, -0.25, 1'700'000'000.125}) {
        EXPECT_DOUBLE_EQ(unixSeconds(dateFromUnixSeconds(seconds)), seconds);
    }
}

TEST(Date, ShiftedStopsAtTheEndsOfTheRange) {
    using std::chrono::hours;
    const Date someday = dateFromUnixSeconds(1'700'000'000);
    const struct {
        Date date;
        Date::duration by;
        Date expected;
    } cases[] = {
        {someday, hours(2), someday + hours(2)},
        {someday, -hours(2), someday - hours(2)},
        {Date::max() - hours(1), hours(2), Date::max()},
        {Date::min() + hours(1), -hours(2), Date::min()},
        {Date::max(), Date::duration::zero(), Date::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shifted(c.date, c.by), c.expected);
    }
}

} // namespace larkvale
