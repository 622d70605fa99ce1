#include "Core/Saturating.h"

#include <gtest/gtest.h>
#include <limits>

namespace larkvale {
namespace {

constexpr auto max = std::numeric_limits<std::int64_t>::max();
constexpr auto min = std::numeric_limits<std::int64_t>::min();

TEST(Saturating, ClampsAtTheLimitsInsteadOfOverflowing) {
    const struct {
        std::int64_t (*operation)(std::int64_t, std::int64_t);
        std::int64_t a, b, expected;
    } cases[] = {
        {saturatingAdd, 2, 3, 5},           {saturatingAdd, max, 1, max},
        {saturatingAdd, min, -1, min},      {saturatingAdd, max, min, -1},
        {saturatingSubtract, 2, 3, -1},     {saturatingSubtract, min, 1, min},
        {saturatingSubtract, 0, min, max},  {saturatingSubtract, -1, min, max},
        {saturatingMultiply, -4, 5, -20},   {saturatingMultiply, max, 2, max},
        {saturatingMultiply, min, -1, max}, {saturatingMultiply, min, 2, min},
        {saturatingMultiply, -2, max, min},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.operation(c.a, c.b), c.expected) << c.a << ", " << c.b;
    }
}

} // namespace
} // namespace larkvale
