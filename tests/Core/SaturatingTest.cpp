#include "Core/Saturating.h"

#include "Support/NumericLimits.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::int64Max;
using Support::int64Min;

TEST(Saturating, ClampsAtTheLimitsInsteadOfOverflowing) {
    const struct {
        std::int64_t (*operation)(std::int64_t, std::int64_t);
        std::int64_t a, b, expected;
    } cases[] = {
        {saturatingAdd, 2, 3, 5},
        {saturatingAdd, int64Max, 1, int64Max},
        {saturatingAdd, int64Min, -1, int64Min},
        {saturatingAdd, int64Max, int64Min, -1},
        {saturatingSubtract, 2, 3, -1},
        {saturatingSubtract, int64Min, 1, int64Min},
        {saturatingSubtract, 0, int64Min, int64Max},
        {saturatingSubtract, -1, int64Min, int64Max},
        {saturatingMultiply, -4, 5, -20},
        {saturatingMultiply, int64Max, 2, int64Max},
        {saturatingMultiply, int64Min, -1, int64Max},
        {saturatingMultiply, int64Min, 2, int64Min},
        {saturatingMultiply, -2, int64Max, int64Min},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.operation(c.a, c.b), c.expected) << c.a << ", " << c.b;
    }
}

} // namespace
} // namespace larkvale
