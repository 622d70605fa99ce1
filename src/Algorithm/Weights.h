#pragma once

#include "Algorithm/EfficiencyFeature.h"
#include "Algorithm/OutlierLevel.h"
#include "Core/ContextMetric.h"
#include "Core/Mode.h"
#include "Core/Purpose.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>

/// Every number that tunes the derivation and the analytics, in one place. Fixed at build
/// time: a change here means a new AlgorithmVersion.
namespace larkvale::Weights {

// Reference rates per minute: a count divided by its reference is a share, 1 = full intensity.
inline constexpr double referenceKeyPressesPerMinute = 200;
inline constexpr double referenceClicksPerMinute = 40;
inline constexpr double referenceDragsPerMinute = 80;
inline constexpr double referenceScrollTicksPerMinute = 1000;
inline constexpr double referenceMouseDistancePerMinute = 6000;
inline constexpr double referenceFocusSwitchesPerMinute = 10;
inline constexpr double referencePasteboardChangesPerMinute = 10;

// Classification gates and levels.
inline constexpr std::int64_t lowInputThresholdSeconds = 5;
inline constexpr std::int64_t talkingMicrophoneThresholdSeconds = 15;
inline constexpr std::int64_t watchingMediaThresholdSeconds = 30;
inline constexpr double mediumActivityShare = 0.15;
inline constexpr double highActivityShare = 0.5;

// Meters.
inline constexpr double lockedInKeyFloor = 0.3;
inline constexpr double referenceLockedInKeyPresses = 120;
inline constexpr double referenceProductiveIntensity = 0.23;
inline constexpr double efficiencyWeightInProductivity = 0.15;
inline constexpr std::int64_t deepInThoughtWindowMinutes = 10;
inline constexpr double referenceDeepInputSeconds = 30;
inline constexpr double referenceDeepIntensity = 0.3;
inline constexpr double deepIdleDecayFactor = 0.8;
inline constexpr std::int64_t meterSmoothingWindowMinutes = 5;
inline constexpr double meterSmoothingDecay = 0.25;
inline constexpr std::int64_t chaosWindowMinutes = 20;
inline constexpr std::int64_t chaosMinimumPresentMinutes = 10;
inline constexpr double referencePurposeSwitches = 3;
inline constexpr double referenceExtraApps = 1;
inline constexpr double purposeSwitchWeightInChaos = 0.6;
inline constexpr double appSpreadWeightInChaos = 0.4;

// Signals.
inline constexpr double workEfficiencyRelevance = 1.0;
inline constexpr double otherEfficiencyRelevance = 0.5;
inline constexpr std::int64_t themeWindowMinutes = 20;
inline constexpr double referenceThemeShare = 0.2;
inline constexpr std::int64_t distractionWindowMinutes = 10;
inline constexpr double distractionDecayFactor = 0.8;
inline constexpr double referenceOutlierSum = 2.0;

// Streaks, statistics and recommendations.
inline constexpr std::int64_t streakWindowMinutes = 10;
inline constexpr double streakStartThreshold = 0.5;
inline constexpr double streakEndThreshold = 0.3;
inline constexpr std::int64_t activeDayMinimumActiveMinutes = 60;
inline constexpr std::int64_t statsTopAppCount = 5;
inline constexpr std::int64_t peakProductivityHourCount = 2;
inline constexpr std::int64_t recommendationMinimumActiveDays = 5;
inline constexpr std::int64_t meetingMinutesInPeakHoursThreshold = 30;
inline constexpr double chaosRecommendationThreshold = 0.5;
inline constexpr std::int64_t namedContextSwitchPairs = 2;
inline constexpr std::int64_t adminRunsRecommendationThreshold = 4;
inline constexpr double continuousWorkHoursRecommendationThreshold = 3.0;

using EfficiencyWeightTable = std::map<EfficiencyFeature, double>;

// Tables, each built once on first use. Ordered maps and sets: iteration follows the
// declared case order, so no result can depend on hashing.

/// Input modes only; a mode without an entry counts 1.0.
const std::map<Mode, double>& activitySecondsWeights();
double activitySecondsWeight(Mode mode);

const EfficiencyWeightTable& shortcutEfficiencyWeights();
const EfficiencyWeightTable& proseEfficiencyWeights();
/// No "mouseMovement" entry: pointer travel costs a design minute nothing.
const EfficiencyWeightTable& pointerEfficiencyWeights();
/// Every purpose has an entry: "write" prose, "design" pointer, all others shortcut.
const std::map<Purpose, EfficiencyWeightTable>& efficiencyWeights();

const std::set<ContextMetric>& efficiencyMetrics();
const std::map<OutlierLevel, double>& outlierWeights();
inline constexpr std::array workPurposeList = {
    Purpose::build,  Purpose::design,  Purpose::write,       Purpose::plan, Purpose::research,
    Purpose::review, Purpose::analyze, Purpose::communicate, Purpose::meet};
/// "admin", "learn" and "unknown" are neither work nor break.
inline constexpr std::array breakPurposeList = {Purpose::entertainment, Purpose::browse,
                                                Purpose::utility};
const std::set<Purpose>& workPurposes();
const std::set<Purpose>& breakPurposes();

/// The purposes as bits: the analytics ask for every minute, so the answer is inline.
template <std::size_t N> constexpr std::uint32_t purposeBits(const std::array<Purpose, N>& list) {
    static_assert(caseCount<Purpose>() <= 32);
    std::uint32_t bits = 0;
    for (const Purpose purpose : list) {
        bits |= std::uint32_t{1} << static_cast<unsigned>(purpose);
    }
    return bits;
}
constexpr bool isWorkPurpose(Purpose purpose) {
    return (purposeBits(workPurposeList) >> static_cast<unsigned>(purpose) & 1U) != 0;
}
constexpr bool isBreakPurpose(Purpose purpose) {
    return (purposeBits(breakPurposeList) >> static_cast<unsigned>(purpose) & 1U) != 0;
}

} // namespace larkvale::Weights
