#include "Core/OptionalScore.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace larkvale {
namespace {

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every double is a value, NaN included (a NaN score must still fail the encoding), and the
// exact bits come back: -0 keeps its sign, denormals stay denormal.
TEST(OptionalScore, HoldsEveryDoubleExactlyAndNoneApart) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::optional<double> cases[] = {std::nullopt,
                                           0.0,
                                           -0.0,
                                           0.5,
                                           1,
                                           5e-324,
                                           -5e-324,
                                           2.2250738585072009e-308,
                                           1e300,
                                           -1e300,
                                           std::numeric_limits<double>::max(),
                                           inf,
                                           -inf,
                                           nan,
                                           -nan};
    for (const auto& value : cases) {
        const OptionalScore score(value);
        SCOPED_TRACE(value ? std::to_string(*value) : "none");
        ASSERT_EQ(score.has_value(), value.has_value());
        EXPECT_TRUE(sameBits(score.value_or(7), value.value_or(7)));
        if (value) {
            EXPECT_TRUE(sameBits(*score, *value));
            EXPECT_TRUE(sameBits(*score.optional(), *value));
        } else {
            EXPECT_EQ(score.optional(), std::nullopt);
        }
        // Compared as std::optional<double> compares, whichever form is on the right.
        for (const auto& other : cases) {
            EXPECT_EQ(score == OptionalScore(other), value == other);
            EXPECT_EQ(score == other, value == other);
        }
        EXPECT_EQ(score == std::nullopt, !value);
    }
    EXPECT_FALSE(OptionalScore().has_value());
    EXPECT_TRUE(OptionalScore(0.25) == 0.25);
    EXPECT_FALSE(OptionalScore(0.25) == 0.5);
}

} // namespace
} // namespace larkvale
