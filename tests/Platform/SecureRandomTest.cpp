#include "Platform/SecureRandom.h"

#include <gtest/gtest.h>

namespace larkvale {

TEST(SecureRandom, GivesTheRequestedCountOfFreshBytes) {
    EXPECT_TRUE(SecureRandom::bytes(0).empty());
    const std::vector<std::uint8_t> first = SecureRandom::bytes(32);
    const std::vector<std::uint8_t> second = SecureRandom::bytes(32);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);
}

} // namespace larkvale
