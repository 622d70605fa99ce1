#include "Algorithm/Weights.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

TEST(Weights, EveryPurposeHasEfficiencyWeightsWithProseForWriteAndPointerForDesign) {
    const auto& table = Weights::efficiencyWeights();
    ASSERT_EQ(table.size(), caseCount<Purpose>());
    EXPECT_EQ(table.at(Purpose::write), Weights::proseEfficiencyWeights());
    EXPECT_EQ(table.at(Purpose::design), Weights::pointerEfficiencyWeights());
    EXPECT_EQ(table.at(Purpose::unknown), Weights::shortcutEfficiencyWeights());
    EXPECT_FALSE(Weights::pointerEfficiencyWeights().contains(EfficiencyFeature::mouseMovement));
}

TEST(Weights, NonInputModesHaveNoActivityWeightAndCountOne) {
    EXPECT_EQ(Weights::activitySecondsWeight(Mode::typing), 0.7);
    EXPECT_FALSE(Weights::activitySecondsWeights().contains(Mode::talking));
    EXPECT_EQ(Weights::activitySecondsWeight(Mode::talking), 1.0);
}

TEST(Weights, AdminLearnAndUnknownAreNeitherWorkNorBreak) {
    for (Purpose purpose : {Purpose::admin, Purpose::learn, Purpose::unknown}) {
        EXPECT_FALSE(Weights::workPurposes().contains(purpose));
        EXPECT_FALSE(Weights::breakPurposes().contains(purpose));
    }
}

} // namespace
} // namespace larkvale
