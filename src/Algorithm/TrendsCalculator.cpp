#include "Algorithm/TrendsCalculator.h"

#include "Algorithm/Weights.h"

#include <algorithm>
#include <array>

namespace larkvale::TrendsCalculator {

namespace {

constexpr std::size_t hoursPerDay = 24;

} // namespace

std::vector<std::int64_t> peakWorkHours(MinuteLists days, const Calendar& calendar) {
    std::array<std::int64_t, hoursPerDay> count{};
    std::array<double, hoursPerDay> intensitySum{};
    for (const auto& minutes : days) {
        for (const DerivedMinute& minute : minutes) {
            if (isActive(minute.mode) && Weights::workPurposes().contains(minute.purpose)) {
                const auto hour = static_cast<std::size_t>(calendar.hour(minute.minuteStart));
                ++count[hour];
                intensitySum[hour] += minute.intensity;
            }
        }
    }
    struct ScoredHour {
        std::int64_t hour;
        double score;
    };
    std::vector<ScoredHour> scored;
    for (std::size_t hour = 0; hour < hoursPerDay; ++hour) {
        if (count[hour] > 0) {
            scored.push_back({static_cast<std::int64_t>(hour),
                              intensitySum[hour] / static_cast<double>(count[hour])});
        }
    }
    // Stable, and the hours go in ascending: equal scores keep the earlier hour first.
    std::ranges::stable_sort(
        scored, [](const ScoredHour& a, const ScoredHour& b) { return a.score > b.score; });
    std::vector<std::int64_t> hours;
    for (const ScoredHour& entry : scored) {
        if (hours.size() == static_cast<std::size_t>(Weights::peakProductivityHourCount)) {
            break;
        }
        hours.push_back(entry.hour);
    }
    return hours;
}

} // namespace larkvale::TrendsCalculator
