#include "Algorithm/MeterCalculator.h"

#include "Algorithm/RunningMean.h"
#include "Algorithm/Weights.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace larkvale::MeterCalculator {

namespace {

double asDouble(std::int64_t value) {
    return static_cast<double>(value);
}

bool isBreak(Purpose purpose) {
    return Weights::breakPurposes().contains(purpose);
}

bool isProducing(Mode mode) {
    return family(mode) == ModeFamily::producing;
}

double rawLockedIn(const DerivedMinute& minute, const Sample* sample) {
    if (!isActive(minute.mode) || isBreak(minute.purpose)) {
        return 0;
    }
    const double keys = sample ? asDouble(sample->keyPresses) : 0.0;
    const double distracted = minute.signals.distractedness.value_or(0.0);
    return (Weights::lockedInKeyFloor +
            (1 - Weights::lockedInKeyFloor) *
                std::tanh(keys / Weights::referenceLockedInKeyPresses)) *
           (1 - distracted);
}

double rawProductivity(const DerivedMinute& minute) {
    if (!isProducing(minute.mode) || isBreak(minute.purpose)) {
        return 0;
    }
    const double inefficiency = minute.signals.efficiency ? 1 - *minute.signals.efficiency : 0.0;
    return std::tanh(minute.intensity / Weights::referenceProductiveIntensity) *
           (1 - Weights::efficiencyWeightInProductivity * minute.signals.efficiencyRelevance *
                    inefficiency);
}

// The raw score with the idle decay given, so a whole day can count its idle runs as it
// goes instead of walking back over each one.
double deepInThoughtScore(std::size_t at, std::span<const DerivedMinute> minutes,
                          const Sample* sample, double decay) {
    const DerivedMinute& minute = minutes[at];
    if (!sample || minute.mode == Mode::absent || minute.mode == Mode::talking ||
        minute.mode == Mode::watching || isBreak(minute.purpose)) {
        return 0;
    }
    const double quiet = std::tanh(
        std::pow(asDouble(sample->inputActiveSeconds) / Weights::referenceDeepInputSeconds, 2));
    const auto window = static_cast<std::size_t>(Weights::deepInThoughtWindowMinutes);
    const std::size_t first = at >= window ? at - window : 0;
    const std::size_t last = std::min(minutes.size() - 1, at + window);
    RunningMean neighbourIntensity;
    for (std::size_t j = first; j <= last; ++j) {
        if (j != at && isProducing(minutes[j].mode)) {
            neighbourIntensity.add(minutes[j].intensity);
        }
    }
    const auto intensity = neighbourIntensity.value();
    const double activity =
        intensity ? std::tanh(*intensity / Weights::referenceDeepIntensity) : 0.0;
    return (1 - quiet) * activity * decay;
}

double decay(std::int64_t idleRun) {
    return std::pow(Weights::deepIdleDecayFactor, asDouble(idleRun));
}

// The effective number of applications beyond the first, from their recency weights.
double appSpread(std::span<double> weights) {
    if (weights.empty()) {
        return 0;
    }
    std::ranges::sort(weights);
    double sum = 0;
    double squares = 0;
    for (double weight : weights) {
        sum += weight;
        squares += weight * weight;
    }
    return ((sum * sum / squares) - 1) / Weights::referenceExtraApps *
           Weights::appSpreadWeightInChaos;
}

constexpr auto chaosWindow = static_cast<std::size_t>(Weights::chaosWindowMinutes);
constexpr std::int32_t noApp = -1;

std::size_t chaosWindowStart(std::size_t at) {
    return at + 1 >= chaosWindow ? at + 1 - chaosWindow : 0;
}

// Each minute's application as a number, the same number for the same name, so the chaos
// window compares numbers instead of names.
std::vector<std::int32_t> appNumbers(std::span<const DerivedMinute> minutes) {
    std::unordered_map<std::string_view, std::int32_t> numbers;
    std::vector<std::int32_t> result;
    result.reserve(minutes.size());
    for (const auto& minute : minutes) {
        if (!minute.focusedApp) {
            result.push_back(noApp);
            continue;
        }
        const auto next = static_cast<std::int32_t>(numbers.size());
        result.push_back(numbers.emplace(*minute.focusedApp, next).first->second);
    }
    return result;
}

// `apps` holds the application numbers of the window's minutes, oldest first.
std::optional<double> chaosScore(std::size_t at, std::span<const DerivedMinute> minutes,
                                 std::span<const std::int32_t> apps) {
    if (minutes[at].mode == Mode::absent) {
        return std::nullopt;
    }
    const std::size_t first = chaosWindowStart(at);
    const auto window = minutes.subspan(first, at + 1 - first);
    if (std::ranges::count_if(window, [](const DerivedMinute& m) {
            return m.mode != Mode::absent;
        }) < Weights::chaosMinimumPresentMinutes) {
        return std::nullopt;
    }

    // A change weighs by how recent it is: 1 at `at`, 1/20 at the window's oldest minute.
    const auto recency = [&](std::size_t j) {
        return 1 -
               asDouble(static_cast<std::int64_t>(at - j)) / asDouble(Weights::chaosWindowMinutes);
    };
    double switches = 0;
    std::optional<Purpose> previousPurpose;
    std::array<std::int32_t, chaosWindow> appOf{};
    std::array<double, chaosWindow> weights{};
    std::size_t appCount = 0;
    for (std::size_t j = first; j <= at; ++j) {
        const DerivedMinute& minute = minutes[j];
        if (minute.mode == Mode::absent) {
            continue;
        }
        if (minute.purpose != Purpose::unknown) {
            if (previousPurpose && *previousPurpose != minute.purpose) {
                switches += recency(j);
            }
            previousPurpose = minute.purpose;
        }
        if (const std::int32_t app = apps[j - first]; app != noApp) {
            const auto known = std::span(appOf.data(), appCount);
            const auto slot =
                static_cast<std::size_t>(std::ranges::find(known, app) - known.begin());
            if (slot == appCount) {
                appOf[appCount++] = app;
            }
            weights[slot] += recency(j);
        }
    }
    const double spread = appSpread(std::span(weights.data(), appCount));
    return std::tanh(switches / Weights::referencePurposeSwitches *
                         Weights::purposeSwitchWeightInChaos +
                     spread);
}

// 0.25 to the power of each step back: the same bits as calling pow every minute.
const std::array<double, Weights::meterSmoothingWindowMinutes>& smoothingFactors() {
    static const auto factors = [] {
        std::array<double, Weights::meterSmoothingWindowMinutes> built{};
        for (std::size_t back = 0; back < built.size(); ++back) {
            built[back] =
                std::pow(Weights::meterSmoothingDecay, asDouble(static_cast<std::int64_t>(back)));
        }
        return built;
    }();
    return factors;
}

// Smoothing over `values`, which hold the raw scores of the minutes from `first` on.
double smoothedFrom(std::span<const double> values, std::size_t first, std::size_t at,
                    std::span<const DerivedMinute> minutes) {
    const auto value = [&](std::size_t j) { return values[j - first]; };
    if (isAway(minutes[at].mode)) {
        return value(at);
    }
    double sum = value(at);
    double weight = 1;
    const auto reach = static_cast<std::size_t>(Weights::meterSmoothingWindowMinutes - 1);
    for (std::size_t back = 1; back <= reach && back <= at - first; ++back) {
        const std::size_t j = at - back;
        if (isAway(minutes[j].mode)) {
            break;
        }
        const double factor = smoothingFactors()[back];
        sum += value(j) * factor;
        weight += factor;
    }
    return sum / weight;
}

} // namespace

std::vector<DerivedMinute> applyMeters(std::vector<DerivedMinute> minutes,
                                       std::span<const std::optional<Sample>> samples) {
    std::vector<const Sample*> pointers;
    pointers.reserve(samples.size());
    for (const auto& sample : samples) {
        pointers.push_back(sample ? &*sample : nullptr);
    }
    return applyMeters(std::move(minutes), pointers);
}

std::vector<DerivedMinute> applyMeters(std::vector<DerivedMinute> minutes,
                                       std::span<const Sample* const> samples) {
    applyMeters(minutes, samples, 0);
    return minutes;
}

void applyMeters(std::span<DerivedMinute> minutes, std::span<const Sample* const> samples,
                 std::size_t from) {
    const std::size_t count = minutes.size();
    if (from >= count) {
        return;
    }
    // The raw scores smoothing reads back to, from the first minute whose meters are set.
    const auto reach = static_cast<std::size_t>(Weights::meterSmoothingWindowMinutes - 1);
    const std::size_t first = from >= reach ? from - reach : 0;
    std::vector<double> lockedIn(count - first);
    std::vector<double> productivity(count - first);
    std::vector<double> deep(count - first);
    std::int64_t idleRun = 0;
    for (std::size_t j = first; j-- > 0 && minutes[j].mode == Mode::idle;) {
        ++idleRun;
    }
    for (std::size_t i = first; i < count; ++i) {
        const Sample* sample = i < samples.size() ? samples[i] : nullptr;
        lockedIn[i - first] = rawLockedIn(minutes[i], sample);
        productivity[i - first] = rawProductivity(minutes[i]);
        idleRun = minutes[i].mode == Mode::idle ? idleRun + 1 : 0;
        deep[i - first] = deepInThoughtScore(i, minutes, sample, decay(idleRun));
    }
    const std::size_t appsFrom = chaosWindowStart(from);
    const auto apps = appNumbers(minutes.subspan(appsFrom));
    // Neither smoothing nor chaos reads meters, so each minute can take its own in place.
    for (std::size_t i = from; i < count; ++i) {
        const std::size_t window = chaosWindowStart(i);
        minutes[i].meters = MinuteMeters{
            smoothedFrom(lockedIn, first, i, minutes),
            smoothedFrom(productivity, first, i, minutes), smoothedFrom(deep, first, i, minutes),
            chaosScore(i, minutes, std::span(apps).subspan(window - appsFrom, i + 1 - window))};
    }
}

double smoothed(std::span<const double> values, std::size_t at,
                std::span<const DerivedMinute> minutes) {
    return smoothedFrom(values, 0, at, minutes);
}

std::optional<double> chaos(std::size_t at, std::span<const DerivedMinute> minutes) {
    const std::size_t first = chaosWindowStart(at);
    return chaosScore(at, minutes, appNumbers(minutes.subspan(first, at + 1 - first)));
}

double deepInThought(std::size_t at, std::span<const DerivedMinute> minutes,
                     const std::optional<Sample>& sample) {
    return deepInThoughtScore(at, minutes, sample ? &*sample : nullptr,
                              idleDecay(static_cast<std::int64_t>(at), minutes));
}

double idleDecay(std::int64_t at, std::span<const DerivedMinute> minutes) {
    std::int64_t run = 0;
    for (std::int64_t j = at; j >= 0 && minutes[static_cast<std::size_t>(j)].mode == Mode::idle;
         --j) {
        ++run;
    }
    return decay(run);
}

Meters meters(std::span<const DerivedMinute> minutes, Date now) {
    const auto latest = std::find_if(minutes.rbegin(), minutes.rend(),
                                     [&](const DerivedMinute& m) { return m.minuteStart < now; });
    if (latest == minutes.rend()) {
        return Meters::floor;
    }
    const MinuteMeters& meters = latest->meters;
    return Meters{Meters::maximumScore * meters.lockedIn,
                  Meters::maximumScore * meters.productivity,
                  Meters::maximumScore * meters.deepInThought,
                  Meters::maximumScore * meters.chaos.value_or(0.0)};
}

std::int64_t activeMinutes(std::span<const DerivedMinute> minutes) {
    return std::ranges::count_if(minutes,
                                 [](const DerivedMinute& minute) { return isActive(minute.mode); });
}

std::optional<double> mean(std::span<const double> values) {
    RunningMean result;
    for (double value : values) {
        result.add(value);
    }
    return result.value();
}

} // namespace larkvale::MeterCalculator
