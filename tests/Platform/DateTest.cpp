#include "Platform/Date.h"

#include <gtest/gtest.h>

namespace larkvale {

TEST(Date, UnixSecondsRoundTripKeepsFractions) {
    for (double seconds : {0.0, 1.5, -0.25, 1'700'000'000.125}) {
        EXPECT_DOUBLE_EQ(unixSeconds(dateFromUnixSeconds(seconds)), seconds);
    }
}

} // namespace larkvale
