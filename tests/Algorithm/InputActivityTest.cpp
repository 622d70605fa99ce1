#include "Algorithm/InputActivity.h"

#include <gtest/gtest.h>
#include <vector>

namespace larkvale {
namespace {

Sample emptySample() {
    return Sample(dateFromUnixSeconds(1717243500), "UTC", "device");
}

SessionMinute rowWithInputSeconds(std::int64_t samplesWithInput) {
    SessionMinute row(Uuid(), dateFromUnixSeconds(1717243500), "UTC", "device");
    row.samplesWithInput = samplesWithInput;
    return row;
}

TEST(InputActivity, KeyboardLevelIsTheShareOfTheReferenceRate) {
    const struct {
        std::int64_t keyPresses;
        ActivityLevel expected;
    } cases[] = {
        {100, ActivityLevel::high}, {99, ActivityLevel::medium}, {30, ActivityLevel::medium},
        {29, ActivityLevel::low},   {0, ActivityLevel::low},
    };
    for (const auto& c : cases) {
        auto sample = emptySample();
        sample.keyPresses = c.keyPresses;
        EXPECT_EQ(InputActivity::keyboardLevel(sample), c.expected) << c.keyPresses;
    }
}

TEST(InputActivity, MouseLevelTakesTheLargestShare) {
    const struct {
        std::int64_t clicks, drags, scrollTicks;
        double mouseDistance;
        ActivityLevel expected;
    } cases[] = {
        {0, 0, 0, 3000, ActivityLevel::high},   {0, 0, 0, 899, ActivityLevel::low},
        {6, 0, 0, 0, ActivityLevel::medium},    {5, 11, 149, 899, ActivityLevel::low},
        {5, 40, 149, 899, ActivityLevel::high}, {0, 0, 150, 0, ActivityLevel::medium},
    };
    for (const auto& c : cases) {
        auto sample = emptySample();
        sample.clicks = c.clicks;
        sample.drags = c.drags;
        sample.scrollTicks = c.scrollTicks;
        sample.mouseDistance = c.mouseDistance;
        EXPECT_EQ(InputActivity::mouseLevel(sample), c.expected)
            << c.clicks << " " << c.drags << " " << c.scrollTicks << " " << c.mouseDistance;
    }
}

TEST(InputActivity, ActiveRowsHaveMoreThanFiveSecondsWithInput) {
    EXPECT_FALSE(InputActivity::isActive(rowWithInputSeconds(5)));
    EXPECT_TRUE(InputActivity::isActive(rowWithInputSeconds(6)));
    // Two active rows of the same minute count twice.
    const std::vector<SessionMinute> rows = {rowWithInputSeconds(6), rowWithInputSeconds(60),
                                             rowWithInputSeconds(5), rowWithInputSeconds(0)};
    EXPECT_EQ(InputActivity::activeMinuteCount(rows), 2);
    EXPECT_EQ(InputActivity::activeMinuteCount({}), 0);
}

} // namespace
} // namespace larkvale
