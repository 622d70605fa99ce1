#include "Algorithm/DaySummary.h"

#include "Algorithm/MeterCalculator.h"
#include "Algorithm/StatsCalculator.h"
#include "Algorithm/StreakCalculator.h"
#include "Algorithm/TrendsCalculator.h"
#include "AnalyticsFixtures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace fixtures;

// A fixed pseudo-random sequence, so the days are the same on every run.
class Draws {
public:
    std::uint64_t next(std::uint64_t bound) {
        state_ = state_ * 6'364'136'223'846'793'005ULL + 1'442'695'040'888'963'407ULL;
        return (state_ >> 33) % bound;
    }
    double unit() { return static_cast<double>(next(1'000'000)) / 1'000'000; }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

// Days of every shape: empty, a few minutes, a morning, whole days (the clock change of
// 31 March included), calm and chaotic, in short runs of modes, purposes (admin among
// them), applications (a long name and none among them) and locked-in levels.
std::vector<DayMinutes> variedDays() {
    const std::array<std::optional<std::string>, 6> apps = {
        "Code", "Mail", "Slack", "A rather long application name", "Figma", std::nullopt};
    constexpr std::array<std::size_t, 5> lengths = {0, 8, 240, 1440, 1440};
    Draws draw;
    std::vector<DayMinutes> days;
    for (int d = 0; d < 28; ++d) {
        const Date start = at(berlin, 2024, 3, 18 + d);
        const std::size_t length = lengths[draw.next(lengths.size())];
        const double chaosLevel = draw.unit();
        std::vector<MinutePlan> plans;
        while (plans.size() < length) {
            const auto mode = static_cast<Mode>(draw.next(caseCount<Mode>()));
            const auto purpose = draw.next(4) == 0
                                     ? Purpose::admin
                                     : static_cast<Purpose>(draw.next(caseCount<Purpose>()));
            const auto& app = apps[draw.next(apps.size())];
            const double level = draw.unit();
            for (std::uint64_t i = 1 + draw.next(30); i > 0 && plans.size() < length; --i) {
                plans.push_back({
                    .mode = mode,
                    .purpose = purpose,
                    .intensity = isActive(mode) ? draw.unit() : 0.0,
                    .app = app,
                    .lockedIn = level * (0.7 + 0.3 * draw.unit()),
                    .productivity = draw.unit(),
                    .deepInThought = draw.unit(),
                    .chaos = draw.next(5) == 0 ? std::nullopt
                                               : std::optional(chaosLevel * 2 * draw.unit()),
                    .charactersAdded = static_cast<std::int64_t>(draw.next(100)),
                });
            }
        }
        // Listed out of order, as the analytics allow.
        const DayMinutes day = dayFrom(start, plans);
        days.insert(d % 3 == 0 ? days.begin() : days.end(), day);
    }
    return days;
}

TEST(DaySummary, HoldsWhatTheDayByDayFunctionsGive) {
    for (const DayMinutes& day : variedDays()) {
        SCOPED_TRACE(unixSeconds(day.day));
        const DaySummary summary = DaySummary::of(day.minutes);
        EXPECT_EQ(summary.lockedInStreaks, StreakCalculator::lockedInStreaks(day.minutes));
        EXPECT_EQ(summary.lockedInMinutes, StreakCalculator::lockedInMinutes(day.minutes));
        EXPECT_EQ(StreakCalculator::currentStreak(day.minutes, summary.lockedInStreaks),
                  StreakCalculator::currentStreak(day.minutes));
        EXPECT_EQ(summary.activeMinutes, MeterCalculator::activeMinutes(day.minutes));
        EXPECT_EQ(summary.longestStretchWithoutBreak,
                  StatsCalculator::longestStretchWithoutBreak(day.minutes));
        EXPECT_EQ(summary.appSwitches, StatsCalculator::appSwitches(day.minutes));
    }
}

TEST(DaySummary, AnalyticsGiveTheSameWithAndWithoutKeptSummaries) {
    const std::vector<DayMinutes> days = variedDays();
    const std::vector<DayMinutes> kept = summarized(days);
    ASSERT_EQ(kept, days);

    const PeriodStats stats = StatsCalculator::stats(days, berlin);
    EXPECT_GT(stats.lockedInStreakCount, 3);
    EXPECT_EQ(StatsCalculator::stats(kept, berlin), stats);

    // The stats page's single walk gives both as they are alone.
    const auto rhythm = TrendsCalculator::dailyRhythm(minuteLists(days), berlin);
    for (const auto& listed : {days, kept}) {
        const auto both = StatsCalculator::statsAndRhythm(listed, berlin);
        EXPECT_EQ(both.stats, stats);
        EXPECT_EQ(both.rhythm, rhythm);
    }
    EXPECT_EQ(StatsCalculator::statsAndRhythm({}, berlin).rhythm,
              TrendsCalculator::dailyRhythm({}, berlin));

    EXPECT_EQ(TrendsCalculator::personalBests(kept, berlin),
              TrendsCalculator::personalBests(days, berlin));
    EXPECT_EQ(StreakCalculator::activeDayStreaks(kept, berlin),
              StreakCalculator::activeDayStreaks(days, berlin));

    // Enough active, chaotic and split-up days that the rules have something to say.
    const auto recommendations = TrendsCalculator::recommendations(days, berlin);
    const auto switches =
        std::ranges::find(recommendations, "fewer-context-switches", &Recommendation::id);
    ASSERT_NE(switches, recommendations.end()) << ::testing::PrintToString(recommendations);
    EXPECT_NE(switches->detail.find("Most frequent switches"), std::string::npos);
    EXPECT_GE(recommendations.size(), 3U) << ::testing::PrintToString(recommendations);
    EXPECT_EQ(TrendsCalculator::recommendations(kept, berlin), recommendations);
}

} // namespace
} // namespace larkvale
