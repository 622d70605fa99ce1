#include "Algorithm/MeterCalculator.h"

#include "AnalyticsFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using fixtures::juneThirdNine;
using fixtures::MinutePlan;
using fixtures::times;
using std::nullopt;

std::vector<DerivedMinute> dayFromNine(const std::vector<MinutePlan>& plans) {
    return fixtures::minutesFrom(juneThirdNine, plans);
}

Sample keySample(std::int64_t keyPresses, std::int64_t inputActiveSeconds) {
    Sample sample(juneThirdNine, "UTC", "device");
    sample.keyPresses = keyPresses;
    sample.inputActiveSeconds = inputActiveSeconds;
    return sample;
}

DerivedMinute withSignals(DerivedMinute minute, MinuteSignals signals) {
    return minute.with(signals, nullopt);
}

// A lone minute is its own smoothing window, so its meters are its raw scores.
MinuteMeters lone(const DerivedMinute& minute, const std::optional<Sample>& sample) {
    const std::optional<Sample> samples[] = {sample};
    return MeterCalculator::applyMeters({minute}, samples).front().meters;
}

TEST(MeterCalculator, RawLockedInAndProductivity) {
    const auto typingMinute =
        fixtures::derivedMinute(juneThirdNine, {.mode = Mode::typing, .intensity = 0.4});
    const double lockedIn = 0.3 + 0.7 * std::tanh(1.0);
    EXPECT_NEAR(lone(typingMinute, keySample(120, 40)).lockedIn, 0.8331, 1e-4);
    EXPECT_DOUBLE_EQ(lone(typingMinute, keySample(120, 40)).lockedIn, lockedIn);
    EXPECT_DOUBLE_EQ(
        lone(withSignals(typingMinute, {nullopt, 0, 0.5}), keySample(120, 40)).lockedIn,
        lockedIn * 0.5);
    EXPECT_DOUBLE_EQ(lone(typingMinute, nullopt).lockedIn, 0.3);
    auto browsing = typingMinute;
    browsing.purpose = Purpose::browse;
    EXPECT_EQ(lone(browsing, keySample(120, 40)), MinuteMeters{});

    const auto clicking =
        fixtures::derivedMinute(juneThirdNine, {.mode = Mode::clicking, .intensity = 0.4});
    EXPECT_NEAR(lone(clicking, nullopt).productivity, 0.9401, 1e-4);
    EXPECT_DOUBLE_EQ(lone(clicking, nullopt).productivity, std::tanh(0.4 / 0.23));
    // Inefficiency cuts productivity by up to 15 percent of its relevance.
    EXPECT_DOUBLE_EQ(lone(withSignals(clicking, {0.6, 0.5, nullopt}), nullopt).productivity,
                     std::tanh(0.4 / 0.23) * (1 - 0.15 * 0.5 * (1 - 0.6)));
    auto scrolling = clicking;
    scrolling.mode = Mode::scrolling;
    EXPECT_EQ(lone(scrolling, nullopt).productivity, 0.0);
    EXPECT_GT(lone(scrolling, nullopt).lockedIn, 0.0);
}

TEST(MeterCalculator, SmoothingLooksBackUntilAnAwayMinute) {
    const std::vector<double> values = {1, 0, 0, 0.5, 0.8};
    const auto present = dayFromNine(times(5));
    EXPECT_DOUBLE_EQ(MeterCalculator::smoothed(values, 0, present), 1.0);
    EXPECT_NEAR(MeterCalculator::smoothed(values, 2, present), 0.0476, 1e-4);
    EXPECT_DOUBLE_EQ(MeterCalculator::smoothed(values, 2, present), 0.0625 / 1.3125);
    EXPECT_DOUBLE_EQ(MeterCalculator::smoothed(values, 4, present),
                     (0.8 + 0.5 * 0.25 + 0 + 0 + 1 * 0.25 * 0.25 * 0.25 * 0.25) /
                         (1 + 0.25 + 0.0625 + 0.015625 + 0.00390625));

    const auto idleBetween = dayFromNine(times(1) + times(1, {.mode = Mode::idle}) + times(3));
    EXPECT_DOUBLE_EQ(MeterCalculator::smoothed(values, 2, idleBetween), 0.0);
    EXPECT_DOUBLE_EQ(MeterCalculator::smoothed(values, 1, idleBetween), 0.0); // away: unchanged
    // Five minutes back is outside the window.
    const std::vector<double> long_ = {1, 0, 0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(MeterCalculator::smoothed(long_, 5, dayFromNine(times(6))), 0.0);
}

TEST(MeterCalculator, ChaosCountsRecentPurposeSwitchesAndApplicationSpread) {
    const MinutePlan code{.purpose = Purpose::build, .app = "Code"};
    const MinutePlan absent{.mode = Mode::absent, .purpose = Purpose::unknown};
    const MinutePlan xcode{.purpose = Purpose::build, .app = "Xcode"};

    EXPECT_EQ(MeterCalculator::chaos(9, dayFromNine(times(10, code))), 0.0);
    EXPECT_EQ(MeterCalculator::chaos(8, dayFromNine(times(9, code))), nullopt);
    EXPECT_EQ(MeterCalculator::chaos(19, dayFromNine(times(11, absent) + times(9, code))), nullopt);
    EXPECT_EQ(MeterCalculator::chaos(19, dayFromNine(times(10, absent) + times(10, code))), 0.0);
    EXPECT_EQ(MeterCalculator::chaos(10, dayFromNine(times(10, code) + times(1, absent))), nullopt);
    // Idle minutes are present and count.
    EXPECT_EQ(MeterCalculator::chaos(
                  9, dayFromNine(times(5, code) + times(5, {.mode = Mode::idle, .app = "Code"}))),
              0.0);

    // Two applications in turns: each weighs the recency of its minutes.
    std::vector<MinutePlan> alternating;
    for (int i = 0; i < 20; ++i) {
        alternating.push_back(i % 2 == 0 ? code : xcode);
    }
    const auto twoApps = dayFromNine(alternating);
    const double a = [] {
        double sum = 0;
        for (int j = 1; j < 20; j += 2) { // Code lies 19, 17, ... 1 minutes back
            sum += 1 - static_cast<double>(j) / 20;
        }
        return sum;
    }();
    const double b = [] {
        double sum = 0;
        for (int j = 18; j >= 0; j -= 2) {
            sum += 1 - static_cast<double>(j) / 20;
        }
        return sum;
    }();
    const double sum = a + b;
    const double squares = a * a + b * b;
    EXPECT_DOUBLE_EQ(*MeterCalculator::chaos(19, twoApps),
                     std::tanh((sum * sum / squares - 1) * 0.4));
    // Equal weights (backs 3 and 0 against 2 and 1): exactly one extra application.
    const MinutePlan noApp{.purpose = Purpose::build, .app = nullopt};
    const auto equal =
        dayFromNine(times(10, noApp) + times(1, code) + times(2, xcode) + times(1, code));
    EXPECT_NEAR(*MeterCalculator::chaos(13, equal), std::tanh(0.4), 1e-12);
    EXPECT_NEAR(*MeterCalculator::chaos(13, equal), 0.3799, 1e-4);

    // Purpose switches weigh by recency; "unknown" minutes are skipped, not switches.
    const auto switches = dayFromNine(
        times(10, {.purpose = Purpose::build}) + times(1, {.purpose = Purpose::unknown}) +
        times(1, {.purpose = Purpose::build}) + times(3, {.purpose = Purpose::write}));
    EXPECT_DOUBLE_EQ(*MeterCalculator::chaos(14, switches), std::tanh((1 - 2.0 / 20) / 3 * 0.6));
}

TEST(MeterCalculator, DeepInThoughtIsAQuietMinuteAmidIntenseWork) {
    const MinutePlan intense{.mode = Mode::typing, .intensity = 0.6};
    const MinutePlan pause{.mode = Mode::pausing, .intensity = 0};
    const auto around = dayFromNine(times(10, intense) + times(1, pause) + times(10, intense));
    const double expected = (1 - std::tanh(0.25)) * std::tanh(2.0);
    EXPECT_NEAR(MeterCalculator::deepInThought(10, around, keySample(0, 15)), 0.7279, 1e-4);
    EXPECT_DOUBLE_EQ(MeterCalculator::deepInThought(10, around, keySample(0, 15)), expected);

    // A producing minute is not its own neighbour.
    const auto lightAmidIntense =
        dayFromNine(times(10, intense) + times(1, {.mode = Mode::typing, .intensity = 0.2}) +
                    times(10, intense));
    EXPECT_DOUBLE_EQ(MeterCalculator::deepInThought(10, lightAmidIntense, keySample(0, 15)),
                     expected);

    // Neighbours reach ten minutes either side, no further.
    const MinutePlan mild{.mode = Mode::clicking, .intensity = 0.3};
    const auto lonely = dayFromNine(times(1, intense) + times(20, pause) + times(1, mild));
    EXPECT_DOUBLE_EQ(MeterCalculator::deepInThought(10, lonely, keySample(0, 15)), expected);

    // The third idle minute in a row fades by 0.8^3.
    const MinutePlan idle{.mode = Mode::idle, .intensity = 0};
    const auto idling = dayFromNine(times(8, intense) + times(3, idle) + times(10, intense));
    EXPECT_DOUBLE_EQ(MeterCalculator::idleDecay(10, idling), std::pow(0.8, 3));
    EXPECT_DOUBLE_EQ(MeterCalculator::deepInThought(10, idling, keySample(0, 15)),
                     expected * std::pow(0.8, 3)); // idle neighbours are not producing
    EXPECT_EQ(MeterCalculator::idleDecay(-1, idling), 1.0);
    EXPECT_EQ(MeterCalculator::idleDecay(7, idling), 1.0);
    EXPECT_DOUBLE_EQ(MeterCalculator::idleDecay(2, dayFromNine(times(3, idle))), std::pow(0.8, 3));

    const struct {
        std::string name;
        Mode mode;
        Purpose purpose;
        bool hasSample;
    } zero[] = {
        {"no sample", Mode::pausing, Purpose::build, false},
        {"talking", Mode::talking, Purpose::build, true},
        {"watching", Mode::watching, Purpose::build, true},
        {"absent", Mode::absent, Purpose::build, true},
        {"break purpose", Mode::pausing, Purpose::entertainment, true},
    };
    for (const auto& c : zero) {
        SCOPED_TRACE(c.name);
        const auto minutes = dayFromNine(
            times(10, intense) + times(1, {.mode = c.mode, .purpose = c.purpose, .intensity = 0}) +
            times(10, intense));
        const auto sample = c.hasSample ? std::optional(keySample(0, 15)) : std::nullopt;
        EXPECT_EQ(MeterCalculator::deepInThought(10, minutes, sample), 0.0);
    }
    // No producing neighbour: no activity to be thinking amid.
    EXPECT_EQ(MeterCalculator::deepInThought(0, dayFromNine(times(1, pause)), keySample(0, 0)),
              0.0);
}

TEST(MeterCalculator, ApplyMetersAgreesWithThePerMinuteScores) {
    // A mixed stretch: idle runs, pauses, typing, a break and an absence.
    const auto minutes =
        dayFromNine(times(4, {.mode = Mode::typing, .intensity = 0.5, .app = "Code"}) +
                    times(3, {.mode = Mode::idle, .intensity = 0}) +
                    times(2, {.mode = Mode::pausing, .intensity = 0, .app = "Code"}) +
                    times(5, {.mode = Mode::clicking,
                              .purpose = Purpose::design,
                              .intensity = 0.3,
                              .app = "Figma"}) +
                    times(1, {.mode = Mode::absent, .purpose = Purpose::unknown, .intensity = 0}) +
                    times(12, {.mode = Mode::scrolling,
                               .purpose = Purpose::browse,
                               .intensity = 0.2,
                               .app = "Safari"}));
    std::vector<std::optional<Sample>> samples;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        samples.push_back(i == 14 ? std::nullopt
                                  : std::optional(keySample(static_cast<std::int64_t>(i * 9),
                                                            static_cast<std::int64_t>(i * 2))));
    }
    const auto metered = MeterCalculator::applyMeters(minutes, samples);
    ASSERT_EQ(metered.size(), minutes.size());
    std::vector<double> deep;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        deep.push_back(MeterCalculator::deepInThought(i, minutes, samples[i]));
    }
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(metered[i].meters.deepInThought, MeterCalculator::smoothed(deep, i, minutes));
        EXPECT_EQ(metered[i].meters.chaos, MeterCalculator::chaos(i, minutes));
        EXPECT_EQ(metered[i].with(MinuteSignals::none, MinuteMeters::none),
                  minutes[i].with(MinuteSignals::none, MinuteMeters::none));
    }
    EXPECT_GT(metered[7].meters.deepInThought, 0.0);
}

TEST(MeterCalculator, MetersShowTheLastMinuteBeforeNow) {
    auto minutes = dayFromNine(times(3));
    minutes[0].meters = {0.1, 0.2, 0.3, 0.4};
    minutes[1].meters = {0.5, 0.25, 0.125, nullopt};
    minutes[2].meters = {0.9, 0.9, 0.9, 0.9};

    EXPECT_EQ(MeterCalculator::meters({}, juneThirdNine), Meters::floor);
    EXPECT_EQ(MeterCalculator::meters(minutes, juneThirdNine), Meters::floor);
    EXPECT_EQ(MeterCalculator::meters(minutes, juneThirdNine + std::chrono::seconds(1)),
              (Meters{1.0, 2.0, 3.0, 4.0}));
    // A minute without chaos shows 0.
    EXPECT_EQ(MeterCalculator::meters(minutes, juneThirdNine + std::chrono::seconds(61)),
              (Meters{5.0, 2.5, 1.25, 0.0}));
    EXPECT_EQ(MeterCalculator::meters(minutes, juneThirdNine + std::chrono::hours(5)),
              (Meters{9.0, 9.0, 9.0, 9.0}));
}

TEST(MeterCalculator, ActiveMinutesAndMean) {
    EXPECT_EQ(
        MeterCalculator::activeMinutes(dayFromNine(times(2) + times(1, {.mode = Mode::navigating}) +
                                                   times(3, {.mode = Mode::talking}))),
        3);
    EXPECT_EQ(MeterCalculator::mean(std::vector<double>{}), nullopt);
    EXPECT_EQ(MeterCalculator::mean(std::vector<double>{1, 2, 6}), 3.0);
}

} // namespace
} // namespace larkvale
