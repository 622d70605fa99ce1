#include "Algorithm/ModeClassifier.h"

#include "Algorithm/Weights.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace larkvale::ModeClassifier {

namespace {

std::int64_t activitySeconds(Mode mode, const Sample& sample) {
    switch (mode) {
    case Mode::typing:
        return sample.keyPressSeconds;
    case Mode::clicking:
        return sample.pointerSeconds;
    case Mode::scrolling:
        return sample.scrollSeconds;
    case Mode::navigating:
        return sample.switchSeconds;
    default:
        return 0;
    }
}

std::size_t positionInActiveModes(Mode mode) {
    const auto found = std::find(activeModes.begin(), activeModes.end(), mode);
    return static_cast<std::size_t>(found - activeModes.begin());
}

double asDouble(std::int64_t value) {
    return static_cast<double>(value);
}

ModeClassification lowInputMode(const Sample& sample, bool isIdle, bool isMusic) {
    if (isMusic) {
        return {isIdle ? Mode::idle : Mode::pausing, 0};
    }
    // Someone watching a video sits still on purpose: video outweighs idleness.
    if (isIdle && sample.focusedAppVideoSeconds < Weights::watchingMediaThresholdSeconds) {
        return {Mode::idle, 0};
    }
    const auto mediaSeconds =
        std::max(sample.focusedAppOutputSeconds, sample.focusedAppVideoSeconds);
    if (mediaSeconds >= Weights::watchingMediaThresholdSeconds) {
        return {Mode::watching, 0};
    }
    return {Mode::pausing, 0};
}

} // namespace

ModeClassification classify(const std::optional<Sample>& sample, bool isAbsent, bool isIdle,
                            std::optional<Mode> previousMode, bool isMusic) {
    if (!sample || isAbsent) {
        return {Mode::absent, 0};
    }
    if (sample->microphoneSeconds >= Weights::talkingMicrophoneThresholdSeconds) {
        return {Mode::talking, 0};
    }
    if (sample->inputActiveSeconds <= Weights::lowInputThresholdSeconds) {
        return lowInputMode(*sample, isIdle, isMusic);
    }
    if (isIdle) {
        return {Mode::idle, 0};
    }
    std::vector<Mode> candidates;
    for (Mode mode : activeModes) {
        if (weightedSeconds(mode, *sample) > 0) {
            candidates.push_back(mode);
        }
    }
    if (candidates.empty()) {
        return {Mode::pausing, 0};
    }
    const Mode mode = rank(candidates, *sample, previousMode).front();
    return {mode, intensity(mode, *sample)};
}

std::vector<Mode> rank(std::span<const Mode> modes, const Sample& sample,
                       std::optional<Mode> previousMode) {
    // Sorting on a full key makes the order independent of the order the modes came in.
    const auto key = [&](Mode mode) {
        return std::make_tuple(-weightedSeconds(mode, sample), mode != previousMode,
                               positionInActiveModes(mode), mode);
    };
    std::vector<Mode> ranked(modes.begin(), modes.end());
    std::stable_sort(ranked.begin(), ranked.end(), [&](Mode a, Mode b) { return key(a) < key(b); });
    return ranked;
}

double weightedSeconds(Mode mode, const Sample& sample) {
    return asDouble(activitySeconds(mode, sample)) * Weights::activitySecondsWeight(mode);
}

std::vector<PrimaryActivity> primaryActivities(Mode mode, const Sample& sample) {
    switch (mode) {
    case Mode::typing:
        return {{asDouble(sample.keyPresses), Weights::referenceKeyPressesPerMinute}};
    case Mode::clicking:
        return {{asDouble(sample.clicks), Weights::referenceClicksPerMinute},
                {asDouble(sample.drags), Weights::referenceDragsPerMinute}};
    case Mode::scrolling:
        return {{asDouble(sample.scrollTicks), Weights::referenceScrollTicksPerMinute}};
    case Mode::navigating:
        return {{asDouble(sample.focusSwitches), Weights::referenceFocusSwitchesPerMinute}};
    default:
        return {};
    }
}

double intensity(Mode mode, const Sample& sample) {
    double share = 0;
    for (const auto& activity : primaryActivities(mode, sample)) {
        share += activity.count / activity.reference;
    }
    return std::min(1.0, share) * std::min(1.0, asDouble(sample.inputActiveSeconds) / 60.0);
}

} // namespace larkvale::ModeClassifier
