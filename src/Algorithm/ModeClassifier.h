#pragma once

#include "Algorithm/ModeClassification.h"
#include "Core/Mode.h"
#include "Core/Sample.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

/// Decides a minute's mode and intensity from its sample.
namespace larkvale::ModeClassifier {

/// The input modes a busy minute can take, in the order that breaks ties.
inline constexpr std::array<Mode, 4> activeModes = {Mode::typing, Mode::clicking, Mode::scrolling,
                                                    Mode::navigating};

/// A count and the count per minute that makes full intensity.
struct PrimaryActivity {
    double count = 0;
    double reference = 1;

    bool operator==(const PrimaryActivity&) const = default;
};

/// No sample or absent: "absent". Then the microphone makes "talking"; a minute with little
/// input is idle, watching or pausing; a busy minute takes its best ranked input mode.
ModeClassification classify(const std::optional<Sample>& sample, bool isAbsent, bool isIdle,
                            std::optional<Mode> previousMode, bool isMusic);

/// Most weighted seconds first; equal ones put the previous minute's mode first, then follow
/// the order of activeModes (modes outside it after all of it, in declared order).
std::vector<Mode> rank(std::span<const Mode> modes, const Sample& sample,
                       std::optional<Mode> previousMode);

/// The mode's activity seconds times its factor in Weights::activitySecondsWeights; 0 for a
/// mode without input.
double weightedSeconds(Mode mode, const Sample& sample);

/// The counts that measure how hard the mode was done; none for a mode without input.
std::vector<PrimaryActivity> primaryActivities(Mode mode, const Sample& sample);

/// min(1, sum of count / reference) x min(1, input seconds / 60).
double intensity(Mode mode, const Sample& sample);

} // namespace larkvale::ModeClassifier
