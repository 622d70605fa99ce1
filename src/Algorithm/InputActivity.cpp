#include "Algorithm/InputActivity.h"

#include "Algorithm/Weights.h"

#include <algorithm>

namespace larkvale::InputActivity {

namespace {

ActivityLevel levelOf(double share) {
    if (share >= Weights::highActivityShare) {
        return ActivityLevel::high;
    }
    if (share >= Weights::mediumActivityShare) {
        return ActivityLevel::medium;
    }
    return ActivityLevel::low;
}

double asDouble(std::int64_t value) {
    return static_cast<double>(value);
}

} // namespace

ActivityLevel keyboardLevel(const Sample& sample) {
    return levelOf(asDouble(sample.keyPresses) / Weights::referenceKeyPressesPerMinute);
}

ActivityLevel mouseLevel(const Sample& sample) {
    return levelOf(std::max({
        asDouble(sample.clicks) / Weights::referenceClicksPerMinute,
        asDouble(sample.drags) / Weights::referenceDragsPerMinute,
        asDouble(sample.scrollTicks) / Weights::referenceScrollTicksPerMinute,
        sample.mouseDistance / Weights::referenceMouseDistancePerMinute,
    }));
}

bool isActive(const SessionMinute& minute) {
    return minute.samplesWithInput > Weights::lowInputThresholdSeconds;
}

std::int64_t activeMinuteCount(std::span<const SessionMinute> minutes) {
    return std::count_if(minutes.begin(), minutes.end(),
                         [](const SessionMinute& minute) { return isActive(minute); });
}

} // namespace larkvale::InputActivity
