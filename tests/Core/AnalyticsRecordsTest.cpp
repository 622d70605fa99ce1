#include "Core/ActiveDayStreak.h"
#include "Core/DailyRhythmPoint.h"
#include "Core/LockedInStreak.h"
#include "Core/PersonalBest.h"
#include "Core/Recommendation.h"
#include "Core/TrendBucket.h"

#include <gtest/gtest.h>
#include <vector>

namespace larkvale {
namespace {

const Date streakStart = dateFromUnixSeconds(1'710'063'660);

TEST(LockedInStreak, MinutesAreWholeMinutesFlooredTowardsMinusInfinity) {
    const std::pair<double, std::int64_t> cases[] = {
        {119, 1}, {120, 2}, {59.9, 0}, {0, 0}, {-0.5, -1}, {-60, -1}, {-61, -2}, {3600, 60},
    };
    for (const auto& [seconds, minutes] : cases) {
        const LockedInStreak streak{
            streakStart, streakStart + std::chrono::duration_cast<Date::duration>(Seconds(seconds)),
            0.8};
        EXPECT_EQ(streak.minutes(), minutes) << seconds << " s";
    }
}

TEST(PersonalBest, AMissingDateMakesADifferentValue) {
    const PersonalBest reached{"longest-streak", "Longest locked-in streak", "42 min", streakStart};
    auto undated = reached;
    undated.date = std::nullopt;
    EXPECT_NE(reached, undated);
    EXPECT_EQ(undated, (PersonalBest{"longest-streak", "Longest locked-in streak", "42 min"}));
}

TEST(TrendBucket, IdentityIsTheStartAndCountsIterateInDeclaredOrder) {
    const auto later = streakStart + std::chrono::hours(1);
    TrendBucket bucket{streakStart, later, {}, {}};
    bucket.minutesByPurpose[Purpose::unknown] = 3;
    bucket.minutesByPurpose[Purpose::browse] = 2;
    bucket.minutesByPurpose[Purpose::build] = 1;
    std::vector<Purpose> order;
    for (const auto& [purpose, minutes] : bucket.minutesByPurpose) {
        order.push_back(purpose);
    }
    EXPECT_EQ(order, (std::vector{Purpose::build, Purpose::browse, Purpose::unknown}));

    const TrendBucket sameStart{streakStart, streakStart + std::chrono::minutes(1), {}, {}};
    EXPECT_EQ(bucket.id(), sameStart.id());
    EXPECT_NE(bucket, sameStart);
    EXPECT_EQ((MeterTrendBucket{streakStart, later, {{Meter::chaos, 5.0}}}).id(),
              (MeterTrendBucket{streakStart, streakStart, {}}).id());
    EXPECT_EQ((LockedInStreak{streakStart, later, 0.9}).id(),
              (LockedInStreak{streakStart, streakStart, 0.1}).id());
}

} // namespace
} // namespace larkvale
