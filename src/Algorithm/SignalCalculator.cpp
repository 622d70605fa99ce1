#include "Algorithm/SignalCalculator.h"

#include "Algorithm/Weights.h"
#include "Core/Saturating.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace larkvale::SignalCalculator {

namespace {

using FeatureValues = std::array<double, caseCount<EfficiencyFeature>()>;

double asDouble(std::int64_t value) {
    return static_cast<double>(value);
}

double rate(std::int64_t count, double reference) {
    return std::min(1.0, asDouble(count) / reference);
}

// Indexed by the features' declared order.
FeatureValues featureValues(const Sample& sample) {
    const auto keys = saturatingAdd(sample.keyPresses, sample.modifierPresses);
    return {
        keys > 0 ? asDouble(sample.modifierPresses) / asDouble(keys) : 0.0,
        rate(sample.keyPresses, Weights::referenceKeyPressesPerMinute),
        std::min(1.0, sample.mouseDistance / Weights::referenceMouseDistancePerMinute),
        rate(sample.clicks, Weights::referenceClicksPerMinute),
        rate(sample.pasteboardChanges, Weights::referencePasteboardChangesPerMinute),
    };
}

double outlierWeight(OutlierLevel level) {
    const auto& weights = Weights::outlierWeights();
    const auto found = weights.find(level);
    return found == weights.end() ? 0.0 : found->second;
}

// The theme is the last 20 minutes exactly when none of them is away, so it is always a
// tail of the history.
std::optional<std::span<const DerivedMinute>> themeWindow(std::span<const DerivedMinute> history) {
    const auto length = static_cast<std::size_t>(Weights::themeWindowMinutes);
    if (history.size() < length) {
        return std::nullopt;
    }
    const auto theme = history.last(length);
    if (std::ranges::any_of(theme, [](const DerivedMinute& m) { return isAway(m.mode); })) {
        return std::nullopt;
    }
    return theme;
}

template <class Matches> double share(std::span<const DerivedMinute> theme, Matches matches) {
    return asDouble(std::ranges::count_if(theme, matches)) / asDouble(std::ssize(theme));
}

} // namespace

std::map<EfficiencyFeature, double> efficiencyFeatures(const Sample& sample) {
    const auto values = featureValues(sample);
    std::map<EfficiencyFeature, double> features;
    for (EfficiencyFeature feature : allCases<EfficiencyFeature>()) {
        features.emplace(feature, values[static_cast<std::size_t>(feature)]);
    }
    return features;
}

Efficiency efficiency(const DerivedMinute& minute, const std::optional<Sample>& sample,
                      const std::set<ContextMetric>& disabledMetrics) {
    const bool metricSwitchedOff =
        std::ranges::any_of(Weights::efficiencyMetrics(),
                            [&](ContextMetric metric) { return disabledMetrics.contains(metric); });
    if (!isActive(minute.mode) || !sample || metricSwitchedOff) {
        return {};
    }
    const auto& tables = Weights::efficiencyWeights();
    const auto table = tables.find(minute.purpose);
    const auto values = featureValues(*sample);
    double sum = 0;
    if (table != tables.end()) {
        for (const auto& [feature, weight] : table->second) {
            sum += weight * values[static_cast<std::size_t>(feature)];
        }
    }
    const double relevance = Weights::workPurposes().contains(minute.purpose)
                                 ? Weights::workEfficiencyRelevance
                                 : Weights::otherEfficiencyRelevance;
    return {std::clamp(sum, 0.0, 1.0), relevance};
}

std::optional<std::vector<DerivedMinute>> themeMinutes(std::span<const DerivedMinute> history) {
    const auto theme = themeWindow(history);
    if (!theme) {
        return std::nullopt;
    }
    return std::vector<DerivedMinute>(theme->rbegin(), theme->rend());
}

std::optional<double> outlierScore(const DerivedMinute& minute,
                                   std::span<const DerivedMinute> history) {
    if (isAway(minute.mode)) {
        return std::nullopt;
    }
    const auto theme = themeWindow(history);
    if (!theme) {
        return std::nullopt;
    }
    double score = 0;
    const double purposeShare =
        share(*theme, [&](const DerivedMinute& m) { return m.purpose == minute.purpose; });
    if (purposeShare < Weights::referenceThemeShare) {
        score = std::max(0.0, outlierWeight(OutlierLevel::purpose));
    }
    if (minute.focusedApp) {
        const double appShare = share(
            *theme, [&](const DerivedMinute& m) { return m.focusedApp == minute.focusedApp; });
        if (appShare < Weights::referenceThemeShare) {
            score = std::max(score, outlierWeight(OutlierLevel::app));
        }
    }
    return score;
}

std::optional<double> distractedness(const DerivedMinute& minute,
                                     std::span<const DerivedMinute> history) {
    // Only the minutes the look-back can reach need a score.
    std::vector<std::optional<double>> scores(history.size());
    const auto reach =
        std::min(history.size(), static_cast<std::size_t>(Weights::distractionWindowMinutes - 1));
    for (std::size_t p = history.size() - reach; p < history.size(); ++p) {
        scores[p] = outlierScore(history[p], history.first(p));
    }
    return distractedness(outlierScore(minute, history), history, scores);
}

std::optional<double> distractedness(std::optional<double> ownScore,
                                     std::span<const DerivedMinute> history,
                                     std::span<const std::optional<double>> historyScores) {
    if (!ownScore) {
        return std::nullopt;
    }
    double sum = *ownScore;
    double factor = 1;
    const auto n = history.size();
    for (std::size_t k = 1;
         k < static_cast<std::size_t>(Weights::distractionWindowMinutes) && k <= n; ++k) {
        if (isAway(history[n - k].mode)) {
            break;
        }
        factor *= Weights::distractionDecayFactor;
        sum += historyScores[n - k].value_or(0.0) * factor;
    }
    return std::clamp(sum * (1.0 / Weights::referenceOutlierSum), 0.0, 1.0);
}

} // namespace larkvale::SignalCalculator
