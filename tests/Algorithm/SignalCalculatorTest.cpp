#include "Algorithm/SignalCalculator.h"

#include "AnalyticsFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using fixtures::MinutePlan;
using fixtures::times;
using std::nullopt;

const Date nine = dateFromUnixSeconds(1717405200); // 2024-06-03 09:00 UTC

Sample writingSample() {
    Sample sample(nine, "UTC", "device");
    sample.keyPresses = 150;
    sample.modifierPresses = 30;
    sample.mouseDistance = 600;
    sample.pasteboardChanges = 1;
    return sample;
}

DerivedMinute minute(Mode mode, Purpose purpose, std::optional<std::string> app = "Pages") {
    return fixtures::derivedMinute(nine, {.mode = mode, .purpose = purpose, .app = app});
}

TEST(SignalCalculator, EfficiencyFeaturesAreSharesOfTheReferenceRates) {
    const auto features = SignalCalculator::efficiencyFeatures(writingSample());
    const std::map<EfficiencyFeature, double> expected = {
        {EfficiencyFeature::modifierShare, 30.0 / 180.0}, {EfficiencyFeature::keyRate, 0.75},
        {EfficiencyFeature::mouseMovement, 0.1},          {EfficiencyFeature::clickRate, 0.0},
        {EfficiencyFeature::pasteboardRate, 0.1},
    };
    EXPECT_EQ(features, expected);

    Sample flooded(nine, "UTC", "device");
    flooded.keyPresses = 900;
    flooded.clicks = 90;
    flooded.mouseDistance = 1e9;
    flooded.pasteboardChanges = 50;
    const auto capped = SignalCalculator::efficiencyFeatures(flooded);
    EXPECT_EQ(capped.at(EfficiencyFeature::modifierShare), 0.0);
    EXPECT_EQ(capped.at(EfficiencyFeature::keyRate), 1.0);
    EXPECT_EQ(capped.at(EfficiencyFeature::mouseMovement), 1.0);
    EXPECT_EQ(capped.at(EfficiencyFeature::clickRate), 1.0);
    EXPECT_EQ(capped.at(EfficiencyFeature::pasteboardRate), 1.0);
}

TEST(SignalCalculator, EfficiencyWeighsFeaturesByPurpose) {
    const double writeValue =
        0.2 * (30.0 / 180.0) + 0.6 * 0.75 + -0.3 * 0.1 + -0.2 * 0.0 + 0.2 * 0.1;
    const double designValue = 0.4 * (30.0 / 180.0) + 0.1 * 0.75 + 0.3 * 0.0 + 0.2 * 0.1;
    const double browseValue =
        0.4 * (30.0 / 180.0) + 0.4 * 0.75 + -0.3 * 0.1 + -0.2 * 0.0 + 0.2 * 0.1;
    Sample travelOnly(nine, "UTC", "device");
    travelOnly.mouseDistance = 6000;
    travelOnly.clicks = 20;

    const struct {
        std::string name;
        Mode mode;
        Purpose purpose;
        std::optional<Sample> sample;
        std::set<ContextMetric> disabled;
        Efficiency expected;
    } cases[] = {
        {"prose table", Mode::typing, Purpose::write, writingSample(), {}, {writeValue, 1.0}},
        {"a metric it does not read",
         Mode::typing,
         Purpose::write,
         writingSample(),
         {ContextMetric::drags, ContextMetric::charactersAdded},
         {writeValue, 1.0}},
        {"clicks off", Mode::typing, Purpose::write, writingSample(), {ContextMetric::clicks}, {}},
        {"travel off",
         Mode::typing,
         Purpose::write,
         writingSample(),
         {ContextMetric::mouseDistance},
         {}},
        {"pointer table ignores travel",
         Mode::clicking,
         Purpose::design,
         writingSample(),
         {},
         {designValue, 1.0}},
        {"break purpose: half relevance",
         Mode::scrolling,
         Purpose::browse,
         writingSample(),
         {},
         {browseValue, 0.5}},
        {"admin is not work",
         Mode::navigating,
         Purpose::admin,
         writingSample(),
         {},
         {browseValue, 0.5}},
        {"a negative sum is 0", Mode::clicking, Purpose::build, travelOnly, {}, {0.0, 1.0}},
        {"not an input mode", Mode::pausing, Purpose::write, writingSample(), {}, {}},
        {"no sample", Mode::typing, Purpose::write, nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SignalCalculator::efficiency(minute(c.mode, c.purpose), c.sample, c.disabled),
                  c.expected);
    }
}

std::vector<DerivedMinute> history(const std::vector<MinutePlan>& plans) {
    return fixtures::minutesFrom(nine, plans);
}

const MinutePlan build{.purpose = Purpose::build, .app = "Code"};

TEST(SignalCalculator, ThemeIsTheLastTwentyMinutesWhenNoneIsAway) {
    const auto full = history(times(5, {.purpose = Purpose::plan}) + times(20, build));
    const auto theme = SignalCalculator::themeMinutes(full);
    ASSERT_TRUE(theme.has_value());
    ASSERT_EQ(theme->size(), 20u);
    EXPECT_EQ(theme->front(), full.back()); // newest first
    EXPECT_EQ(theme->back(), full[5]);

    EXPECT_EQ(SignalCalculator::themeMinutes(history(times(19, build))), nullopt);
    EXPECT_EQ(SignalCalculator::themeMinutes(
                  history(times(10, build) + times(1, {.mode = Mode::idle}) + times(10, build))),
              nullopt);
    // An away minute further back than twenty does not matter.
    EXPECT_TRUE(
        SignalCalculator::themeMinutes(history(times(1, {.mode = Mode::absent}) + times(20, build)))
            .has_value());
}

TEST(SignalCalculator, OutlierScoreComparesWithTheTheme) {
    const auto themeOfBuild = history(times(20, build));
    const auto mixed =
        history(times(16, build) + times(4, {.purpose = Purpose::browse, .app = "Safari"}));
    const struct {
        std::string name;
        std::vector<DerivedMinute> history;
        DerivedMinute minute;
        std::optional<double> expected;
    } cases[] = {
        {"another purpose", themeOfBuild, minute(Mode::scrolling, Purpose::browse, "Safari"), 1.0},
        {"same purpose, another app", themeOfBuild, minute(Mode::typing, Purpose::build, "Xcode"),
         0.3},
        {"same purpose, no app", themeOfBuild, minute(Mode::typing, Purpose::build, nullopt), 0.0},
        {"same purpose and app", themeOfBuild, minute(Mode::typing, Purpose::build, "Code"), 0.0},
        {"a share of exactly a fifth is not an outlier", mixed,
         minute(Mode::scrolling, Purpose::browse, "Safari"), 0.0},
        {"an away minute has none", themeOfBuild, minute(Mode::idle, Purpose::browse, "Safari"),
         nullopt},
        {"no theme, none rather than 0", history(times(19, build)),
         minute(Mode::scrolling, Purpose::browse, "Safari"), nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SignalCalculator::outlierScore(c.minute, c.history), c.expected);
    }
}

TEST(SignalCalculator, DistractednessDecaysEarlierOutliers) {
    const MinutePlan browse{.mode = Mode::scrolling, .purpose = Purpose::browse, .app = "Safari"};
    const auto stray = minute(Mode::scrolling, Purpose::browse, "Safari");

    // Nine earlier minutes scoring 0: only the minute's own 1.0 counts.
    EXPECT_EQ(SignalCalculator::distractedness(stray, history(times(29, build))), 0.5);
    // The minute before strayed too: (1.0 + 0.8 x 1.0) / 2.
    EXPECT_NEAR(
        *SignalCalculator::distractedness(stray, history(times(20, build) + times(1, browse))), 0.9,
        1e-12);
    // The look-back reaches nine minutes back, no further.
    EXPECT_DOUBLE_EQ(*SignalCalculator::distractedness(
                         stray, history(times(20, build) + times(1, browse) + times(8, build))),
                     (1 + std::pow(0.8, 9)) * 0.5);
    EXPECT_EQ(SignalCalculator::distractedness(
                  stray, history(times(20, build) + times(1, browse) + times(9, build))),
              0.5);
    EXPECT_EQ(SignalCalculator::distractedness(stray, history(times(19, build))), nullopt);
    EXPECT_EQ(
        SignalCalculator::distractedness(
            stray, history(times(15, build) + times(1, {.mode = Mode::absent}) + times(10, build))),
        nullopt);
}

TEST(SignalCalculator, DistractednessFromKnownScoresMatchesScoringAgain) {
    // A day that wanders off in short runs, with an idle minute between two stretches.
    const MinutePlan browse{.mode = Mode::scrolling, .purpose = Purpose::browse, .app = "Safari"};
    const MinutePlan terminal{.purpose = Purpose::build, .app = "Terminal"};
    const MinutePlan chat{.mode = Mode::clicking, .purpose = Purpose::communicate, .app = "Slack"};
    const auto plans = times(25, build) + times(3, browse) + times(2, terminal) + times(12, build) +
                       times(1, {.mode = Mode::idle}) + times(22, build) + times(2, chat) +
                       times(5, browse) + times(21, build);
    const auto minutes = history(plans);
    std::vector<std::optional<double>> scores;
    for (std::size_t n = 0; n < minutes.size(); ++n) {
        SCOPED_TRACE(n);
        const auto before = std::span(minutes).first(n);
        const auto own = SignalCalculator::outlierScore(minutes[n], before);
        EXPECT_EQ(SignalCalculator::distractedness(own, before, scores),
                  SignalCalculator::distractedness(minutes[n], before));
        scores.push_back(own);
    }
    // The day does reach minutes whose earlier minutes strayed as well.
    EXPECT_GT(*SignalCalculator::distractedness(minutes[66], std::span(minutes).first(66)), 0.5);
}

} // namespace
} // namespace larkvale
