#include "Platform/Date.h"

#include <gtest/gtest.h>
#include <limits>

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
    // Counts of seconds too long to convert to ticks stop at the ends as well.
    using std::chrono::seconds;
    EXPECT_EQ(shifted(someday, seconds(std::numeric_limits<std::int64_t>::min())), Date::min());
    EXPECT_EQ(shifted(someday, seconds(std::numeric_limits<std::int64_t>::max())), Date::max());
    EXPECT_EQ(shifted(someday, seconds(-60)), someday - std::chrono::minutes(1));
}

} // namespace larkvale
