#include "Algorithm/Weights.h"

#include <array>

namespace larkvale::Weights {

const std::map<Mode, double>& activitySecondsWeights() {
    static const std::map<Mode, double> table = {
        {Mode::typing, 0.7},
        {Mode::clicking, 1.0},
        {Mode::scrolling, 1.0},
        {Mode::navigating, 1.0},
    };
    return table;
}

double activitySecondsWeight(Mode mode) {
    const auto& table = activitySecondsWeights();
    const auto found = table.find(mode);
    return found == table.end() ? 1.0 : found->second;
}

const EfficiencyWeightTable& shortcutEfficiencyWeights() {
    static const EfficiencyWeightTable table = {
        {EfficiencyFeature::modifierShare, 0.4},  {EfficiencyFeature::keyRate, 0.4},
        {EfficiencyFeature::mouseMovement, -0.3}, {EfficiencyFeature::clickRate, -0.2},
        {EfficiencyFeature::pasteboardRate, 0.2},
    };
    return table;
}

const EfficiencyWeightTable& proseEfficiencyWeights() {
    static const EfficiencyWeightTable table = {
        {EfficiencyFeature::modifierShare, 0.2},  {EfficiencyFeature::keyRate, 0.6},
        {EfficiencyFeature::mouseMovement, -0.3}, {EfficiencyFeature::clickRate, -0.2},
        {EfficiencyFeature::pasteboardRate, 0.2},
    };
    return table;
}

const EfficiencyWeightTable& pointerEfficiencyWeights() {
    static const EfficiencyWeightTable table = {
        {EfficiencyFeature::modifierShare, 0.4},
        {EfficiencyFeature::keyRate, 0.1},
        {EfficiencyFeature::clickRate, 0.3},
        {EfficiencyFeature::pasteboardRate, 0.2},
    };
    return table;
}

const std::map<Purpose, EfficiencyWeightTable>& efficiencyWeights() {
    static const auto table = [] {
        std::map<Purpose, EfficiencyWeightTable> built;
        for (Purpose purpose : allCases<Purpose>()) {
            switch (purpose) {
            case Purpose::write:
                built.emplace(purpose, proseEfficiencyWeights());
                break;
            case Purpose::design:
                built.emplace(purpose, pointerEfficiencyWeights());
                break;
            default:
                built.emplace(purpose, shortcutEfficiencyWeights());
                break;
            }
        }
        return built;
    }();
    return table;
}

const std::set<ContextMetric>& efficiencyMetrics() {
    static const std::set<ContextMetric> metrics = {
        ContextMetric::keyPresses, ContextMetric::modifierPresses, ContextMetric::clicks,
        ContextMetric::mouseDistance, ContextMetric::pasteboardChanges};
    return metrics;
}

const std::map<OutlierLevel, double>& outlierWeights() {
    static const std::map<OutlierLevel, double> table = {
        {OutlierLevel::purpose, 1.0},
        {OutlierLevel::app, 0.3},
    };
    return table;
}

const std::set<Purpose>& workPurposes() {
    static const std::set<Purpose> purposes(workPurposeList.begin(), workPurposeList.end());
    return purposes;
}

const std::set<Purpose>& breakPurposes() {
    static const std::set<Purpose> purposes(breakPurposeList.begin(), breakPurposeList.end());
    return purposes;
}

} // namespace larkvale::Weights
