#include "Algorithm/DaySummary.h"

#include "Algorithm/RunningMean.h"
#include "Algorithm/StreakCalculator.h"
#include "Algorithm/Weights.h"

#include <algorithm>
#include <memory>

namespace larkvale {

namespace {

bool isWork(const DerivedMinute& minute) {
    return Weights::isWorkPurpose(minute.purpose);
}

// Names are held once each, so a pair is found by identity; only the order within a pair
// needs the text.
std::vector<DaySummary::AppSwitch> switchesBetweenWorkApps(std::span<const DerivedMinute> minutes) {
    std::vector<DaySummary::AppSwitch> switches;
    for (std::size_t i = 1; i < minutes.size(); ++i) {
        const DerivedMinute& before = minutes[i - 1];
        const DerivedMinute& after = minutes[i];
        if (!isWork(before) || !isWork(after) || !before.focusedApp || !after.focusedApp ||
            before.focusedApp == after.focusedApp) {
            continue;
        }
        const bool inOrder = *before.focusedApp <= *after.focusedApp;
        const AppName first = inOrder ? before.focusedApp : after.focusedApp;
        const AppName second = inOrder ? after.focusedApp : before.focusedApp;
        DaySummary::addAppSwitches(switches, first, second, 1);
    }
    return switches;
}

} // namespace

DaySummary DaySummary::of(std::span<const DerivedMinute> minutes) {
    DaySummary summary;
    summary.lockedInStreaks = StreakCalculator::lockedInStreaks(minutes);
    for (const LockedInStreak& streak : summary.lockedInStreaks) {
        summary.lockedInMinutes += streak.minutes();
        summary.longestLockedInStreakMinutes =
            std::max(summary.longestLockedInStreakMinutes, streak.minutes());
    }
    // The rest in one walk over the day, in locals: the summary itself is memory the
    // compiler cannot tell apart from the minutes', so adding to it would store every minute.
    RunningMean chaos;
    std::int64_t active = 0;
    double productivity = 0;
    double deepInThought = 0;
    std::int64_t stretch = 0;
    std::int64_t longestStretch = 0;
    std::int64_t adminRuns = 0;
    std::int64_t appSwitches = 0;
    const DerivedMinute* before = nullptr;
    for (const DerivedMinute& minute : minutes) {
        const bool present = !isAway(minute.mode);
        active += isActive(minute.mode) ? 1 : 0;
        productivity += minute.meters.productivity;
        deepInThought += minute.meters.deepInThought;
        if (minute.meters.chaos) {
            chaos.add(*minute.meters.chaos);
        }
        stretch = present && !Weights::isBreakPurpose(minute.purpose) ? stretch + 1 : 0;
        longestStretch = std::max(longestStretch, stretch);
        const bool admin = minute.purpose == Purpose::admin;
        if (before == nullptr) {
            adminRuns += admin ? 1 : 0;
        } else {
            adminRuns += admin && before->purpose != Purpose::admin ? 1 : 0;
            // Minutes away or without an application break no pair but make none.
            appSwitches += present && !isAway(before->mode) && minute.focusedApp &&
                                   before->focusedApp && minute.focusedApp != before->focusedApp
                               ? 1
                               : 0;
        }
        before = &minute;
    }
    summary.activeMinutes = active;
    summary.productivitySum = productivity;
    summary.deepInThoughtSum = deepInThought;
    summary.longestStretchWithoutBreak = longestStretch;
    summary.adminRuns = adminRuns;
    summary.appSwitches = appSwitches;
    const auto meanChaos = chaos.value();
    summary.isChaotic = meanChaos && *meanChaos > Weights::chaosRecommendationThreshold;
    if (summary.isChaotic) {
        summary.workAppSwitches = switchesBetweenWorkApps(minutes);
    }
    return summary;
}

// A day holds a few pairs, so a linear search beats hashing them.
void DaySummary::addAppSwitches(std::vector<AppSwitch>& switches, AppName first, AppName second,
                                std::int64_t count) {
    const auto found = std::ranges::find_if(switches, [&](const AppSwitch& entry) {
        return entry.first == first && entry.second == second;
    });
    if (found != switches.end()) {
        found->count += count;
    } else {
        switches.push_back({first, second, count});
    }
}

DayMinutes summarized(const DayMinutes& day) {
    if (day.summary()) {
        return day;
    }
    return DayMinutes(day.day, day.shared(),
                      std::make_shared<const DaySummary>(DaySummary::of(day.minutes)));
}

std::vector<DayMinutes> summarized(std::span<const DayMinutes> days) {
    std::vector<DayMinutes> result;
    result.reserve(days.size());
    for (const DayMinutes& day : days) {
        result.push_back(summarized(day));
    }
    return result;
}

const DaySummary& summaryOf(const DayMinutes& day, DaySummary& scratch) {
    if (day.summary()) {
        return *day.summary();
    }
    scratch = DaySummary::of(day.minutes);
    return scratch;
}

} // namespace larkvale
