#include "Algorithm/SignalCalculator.h"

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

Sample writingSample() {
    Sample sample(juneThirdNine, "UTC", "device");
    sample.keyPresses = 150;
    sample.modifierPresses = 30;
    sample.mouseDistance = 600;
    sample.pasteboardChanges = 1;
    return sample;
}

DerivedMinute plannedMinute(Mode mode, Purpose purpose, std::optional<std::string> app = "Pages") {
    return fixtures::derivedMinute(juneThirdNine, {.mode = mode, .purpose = purpose, .app = app});
}

TEST(SignalCalculator, EfficiencyFeaturesAreSharesOfTheReferenceRates) {
    const auto features = SignalCalculator::efficiencyFeatures(writingSample());
    const std::map<EfficiencyFeature, double> expected = {
        {EfficiencyFeature::modifierShare, 30.0 / 180.0}, {EfficiencyFeature::keyRate, 0.75},
        {EfficiencyFeature::mouseMovement, 0.1},          {EfficiencyFeature::clickRate, 0.0},
        {EfficiencyFeature::pasteboardRate, 0.1},
    };
    EXPECT_EQ(features, expected);

    Sample flooded(juneThirdNine, "UTC", "device");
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
    Sample travelOnly(juneThirdNine, "UTC", "device");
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
        EXPECT_EQ(
            SignalCalculator::efficiency(plannedMinute(c.mode, c.purpose), c.sample, c.disabled),
            c.expected);
    }
}

std::vector<DerivedMinute> historyFrom(const std::vector<MinutePlan>& plans) {
    return fixtures::minutesFrom(juneThirdNine, plans);
}

const MinutePlan buildPlan{.purpose = Purpose::build, .app = "Code"};

TEST(SignalCalculator, ThemeIsTheLastTwentyMinutesWhenNoneIsAway) {
    const auto full = historyFrom(times(5, {.purpose = Purpose::plan}) + times(20, buildPlan));
    const auto theme = SignalCalculator::themeMinutes(full);
    ASSERT_TRUE(theme.has_value());
    ASSERT_EQ(theme->size(), 20u);
    EXPECT_EQ(theme->front(), full.back()); // newest first
    EXPECT_EQ(theme->back(), full[5]);

    EXPECT_EQ(SignalCalculator::themeMinutes(historyFrom(times(19, buildPlan))), nullopt);
    EXPECT_EQ(SignalCalculator::themeMinutes(historyFrom(
                  times(10, buildPlan) + times(1, {.mode = Mode::idle}) + times(10, buildPlan))),
              nullopt);
    // An away minute further back than twenty does not matter.
    EXPECT_TRUE(SignalCalculator::themeMinutes(
                    historyFrom(times(1, {.mode = Mode::absent}) + times(20, buildPlan)))
                    .has_value());
}

TEST(SignalCalculator, OutlierScoreComparesWithTheTheme) {
    const auto themeOfBuild = historyFrom(times(20, buildPlan));
    const auto mixed =
        historyFrom(times(16, buildPlan) + times(4, {.purpose = Purpose::browse, .app = "Safari"}));
    const struct {
        std::string name;
        std::vector<DerivedMinute> history;
        DerivedMinute minute;
        std::optional<double> expected;
    } cases[] = {
        {"another purpose", themeOfBuild, plannedMinute(Mode::scrolling, Purpose::browse, "Safari"),
         1.0},
        {"same purpose, another app", themeOfBuild,
         plannedMinute(Mode::typing, Purpose::build, "Xcode"), 0.3},
        {"same purpose, no app", themeOfBuild, plannedMinute(Mode::typing, Purpose::build, nullopt),
         0.0},
        {"same purpose and app", themeOfBuild, plannedMinute(Mode::typing, Purpose::build, "Code"),
         0.0},
        {"a share of exactly a fifth is not an outlier", mixed,
         plannedMinute(Mode::scrolling, Purpose::browse, "Safari"), 0.0},
        {"an away minute has none", themeOfBuild,
         plannedMinute(Mode::idle, Purpose::browse, "Safari"), nullopt},
        {"no theme, none rather than 0", historyFrom(times(19, buildPlan)),
         plannedMinute(Mode::scrolling, Purpose::browse, "Safari"), nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SignalCalculator::outlierScore(c.minute, c.history), c.expected);
    }
}

TEST(SignalCalculator, DistractednessDecaysEarlierOutliers) {
    const MinutePlan browse{.mode = Mode::scrolling, .purpose = Purpose::browse, .app = "Safari"};
    const auto stray = plannedMinute(Mode::scrolling, Purpose::browse, "Safari");

    // Nine earlier minutes scoring 0: only the minute's own 1.0 counts.
    EXPECT_EQ(SignalCalculator::distractedness(stray, historyFrom(times(29, buildPlan))), 0.5);
    // The minute before strayed too: (1.0 + 0.8 x 1.0) / 2.
    EXPECT_NEAR(*SignalCalculator::distractedness(
                    stray, historyFrom(times(20, buildPlan) + times(1, browse))),
                0.9, 1e-12);
    // The look-back reaches nine minutes back, no further.
    EXPECT_DOUBLE_EQ(
        *SignalCalculator::distractedness(
            stray, historyFrom(times(20, buildPlan) + times(1, browse) + times(8, buildPlan))),
        (1 + std::pow(0.8, 9)) * 0.5);
    EXPECT_EQ(
        SignalCalculator::distractedness(
            stray, historyFrom(times(20, buildPlan) + times(1, browse) + times(9, buildPlan))),
        0.5);
    EXPECT_EQ(SignalCalculator::distractedness(stray, historyFrom(times(19, buildPlan))), nullopt);
    EXPECT_EQ(SignalCalculator::distractedness(stray, historyFrom(times(15, buildPlan) +
                                                                  times(1, {.mode = Mode::absent}) +
                                                                  times(10, buildPlan))),
              nullopt);
}

TEST(SignalCalculator, DistractednessFromKnownScoresMatchesScoringAgain) {
    // A day that wanders off in short runs, with an idle minute between two stretches.
    const MinutePlan browse{.mode = Mode::scrolling, .purpose = Purpose::browse, .app = "Safari"};
    const MinutePlan terminal{.purpose = Purpose::build, .app = "Terminal"};
    const MinutePlan chat{.mode = Mode::clicking, .purpose = Purpose::communicate, .app = "Slack"};
    const auto plans = times(25, buildPlan) + times(3, browse) + times(2, terminal) +
                       times(12, buildPlan) + times(1, {.mode = Mode::idle}) +
                       times(22, buildPlan) + times(2, chat) + times(5, browse) +
                       times(21, buildPlan);
    const auto minutes = historyFrom(plans);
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
