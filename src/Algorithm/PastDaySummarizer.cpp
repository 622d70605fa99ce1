#include "Algorithm/PastDaySummarizer.h"

#include "Algorithm/PurposeResolver.h"
#include "Core/Saturating.h"
#include "Platform/Text.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace larkvale::PastDaySummarizer {

namespace {

struct AppPurpose {
    Purpose purpose = Purpose::unknown;
    bool isUnclear = false;
};

// The derivation's leader of the application's row; unclear when the row is missing or no
// purpose leads it (a row that could be for anything says no more than a missing one).
AppPurpose appPurpose(const PastDayApp& app, const PurposeTable& purposeTable) {
    const auto entry = purposeTable.appEntry(app.name);
    if (!entry) {
        return {Purpose::unknown, true};
    }
    if (const auto purpose = PurposeResolver::leader(PurposeWeights(*entry)).purpose()) {
        return {*purpose, false};
    }
    return {Purpose::unknown, true};
}

bool sameApp(const std::optional<PastDayApp>& a, const std::optional<PastDayApp>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->bundleIdentifier == b->bundleIdentifier;
}

// Lower-cased name, then bundle identifier, compared as plain text.
std::vector<std::pair<std::string, std::size_t>> nameOrder(std::size_t count, const auto& appAt) {
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys.emplace_back(Text::lowercased(appAt(i).name), i);
    }
    std::ranges::sort(keys, [&](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return appAt(a.second).bundleIdentifier < appAt(b.second).bundleIdentifier;
    });
    return keys;
}

} // namespace

std::vector<DateInterval> mergedIntervals(std::span<const DateInterval> intervals,
                                          const DateInterval& window) {
    std::vector<DateInterval> parts;
    for (const DateInterval& interval : intervals) {
        if (const auto part = interval.clippedTo(window)) {
            parts.push_back(*part);
        }
    }
    std::ranges::stable_sort(parts, {}, &DateInterval::start);
    std::vector<DateInterval> merged;
    for (const DateInterval& part : parts) {
        if (!merged.empty() && part.start <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, part.end);
        } else {
            merged.push_back(part);
        }
    }
    return merged;
}

std::optional<Date> dayStart(std::span<const DateInterval> displayOnIntervals,
                             const DateInterval& window, Seconds minimumGap) {
    Date cursor = window.start;
    std::optional<std::pair<Seconds, Date>> best;
    for (const DateInterval& interval : displayOnIntervals) {
        const Seconds pause = interval.start - cursor;
        if (pause >= minimumGap && (best ? pause > best->first : pause > Seconds(0))) {
            best = {pause, interval.start};
        }
        cursor = interval.end;
    }
    if (best) {
        return best->second;
    }
    if (!displayOnIntervals.empty() && displayOnIntervals.front().start > window.start) {
        return displayOnIntervals.front().start;
    }
    return std::nullopt;
}

std::optional<DateInterval> longest(std::span<const DateInterval> intervals) {
    std::optional<DateInterval> best;
    for (const DateInterval& interval : intervals) {
        if (!best || interval.duration() > best->duration()) {
            best = interval;
        }
    }
    return best;
}

std::vector<FrontmostChange> sortedChanges(std::span<const FrontmostChange> changes) {
    std::vector<FrontmostChange> sorted(changes.begin(), changes.end());
    std::ranges::stable_sort(sorted, {}, &FrontmostChange::date);
    std::unordered_map<std::string, PastDayApp> firstApps;
    for (FrontmostChange& change : sorted) {
        const auto [first, inserted] = firstApps.emplace(change.app.bundleIdentifier, change.app);
        if (!inserted) {
            change.app = first->second;
        }
    }
    return sorted;
}

std::vector<FrontmostPiece> frontmostPieces(std::span<const FrontmostChange> changes,
                                            const DateInterval& window) {
    std::optional<PastDayApp> current;
    for (const FrontmostChange& change : changes) {
        if (change.date <= window.start) {
            current = change.app;
        }
    }
    std::vector<FrontmostPiece> pieces;
    Date cursor = window.start;
    for (const FrontmostChange& change : changes) {
        if (change.date > window.start && change.date < window.end) {
            pieces.push_back({{cursor, change.date}, current});
            cursor = change.date;
            current = change.app;
        }
    }
    pieces.push_back({{cursor, window.end}, current});
    return pieces;
}

std::vector<PastDaySegment> frontmostSegments(std::span<const FrontmostChange> changes,
                                              const DateInterval& window,
                                              std::span<const DateInterval> displayOnIntervals,
                                              const PurposeTable& purposeTable) {
    std::vector<PastDaySegment> segments;
    for (const FrontmostPiece& piece : frontmostPieces(changes, window)) {
        const AppPurpose purpose =
            piece.app ? appPurpose(*piece.app, purposeTable) : AppPurpose{Purpose::unknown, false};
        for (const DateInterval& displayOn : displayOnIntervals) {
            const auto part = piece.interval.clippedTo(displayOn);
            if (!part) {
                continue;
            }
            if (!segments.empty() && segments.back().interval.end == part->start &&
                sameApp(segments.back().app, piece.app)) {
                segments.back().interval.end = part->end;
            } else {
                segments.push_back({*part, piece.app, purpose.purpose, purpose.isUnclear});
            }
        }
    }
    return segments;
}

std::vector<PastDayAppUsage> appUsages(std::span<const PastDaySegment> segments,
                                       const PurposeTable& purposeTable) {
    struct Total {
        PastDayApp app;
        Seconds duration{};
    };
    std::vector<Total> totals;
    std::unordered_map<std::string, std::size_t> indexByIdentifier;
    for (const PastDaySegment& segment : segments) {
        if (!segment.app) {
            continue;
        }
        const auto [found, inserted] =
            indexByIdentifier.emplace(segment.app->bundleIdentifier, totals.size());
        if (inserted) {
            totals.push_back({*segment.app});
        }
        Total& total = totals[found->second];
        total.app = *segment.app; // the latest segment's naming
        total.duration += segment.interval.duration();
    }
    std::erase_if(totals, [](const Total& total) { return total.duration <= Seconds(0); });
    auto order =
        nameOrder(totals.size(), [&](std::size_t i) -> const PastDayApp& { return totals[i].app; });
    // Longest first; the name order breaks ties.
    std::ranges::stable_sort(order, [&](const auto& a, const auto& b) {
        return totals[a.second].duration > totals[b.second].duration;
    });
    std::vector<PastDayAppUsage> usages;
    usages.reserve(order.size());
    for (const auto& [name, index] : order) {
        const AppPurpose purpose = appPurpose(totals[index].app, purposeTable);
        usages.push_back(
            {totals[index].app, totals[index].duration, purpose.purpose, purpose.isUnclear});
    }
    return usages;
}

std::map<Purpose, Seconds> purposeDurations(std::span<const PastDayAppUsage> usages,
                                            const PurposeTable& purposeTable) {
    std::map<Purpose, Seconds> durations;
    for (const PastDayAppUsage& usage : usages) {
        std::map<Purpose, std::int64_t> weights;
        if (const auto entry = purposeTable.appEntry(usage.app.name)) {
            weights = entry->percentages();
            const std::int64_t flexible =
                saturatingAdd(entry->anyPercentage(), entry->unknownPercentage());
            if (flexible > 0) {
                weights[Purpose::unknown] = flexible;
            }
        } else {
            weights[Purpose::unknown] = PurposeEntry::wholePercentage;
        }
        // Override rows put no bound on the percentages: a saturated total still splits.
        std::int64_t total = 0;
        for (const auto& [purpose, weight] : weights) {
            total = saturatingAdd(total, weight);
        }
        for (const auto& [purpose, weight] : weights) {
            durations[purpose] += Seconds(static_cast<double>(weight) * usage.duration.count() /
                                          static_cast<double>(total));
        }
    }
    return durations;
}

std::int64_t switchCount(std::span<const FrontmostChange> changes, const DateInterval& window) {
    std::int64_t count = 0;
    const FrontmostChange* previous = nullptr;
    for (const FrontmostChange& change : changes) {
        if (window.contains(change.date) && previous &&
            previous->app.bundleIdentifier != change.app.bundleIdentifier) {
            ++count;
        }
        previous = &change;
    }
    return count;
}

std::vector<PastDayApp> openedApps(std::span<const PastDayApp> opened,
                                   std::span<const FrontmostChange> changes) {
    std::vector<PastDayApp> apps;
    std::unordered_set<std::string> seen;
    const auto keep = [&](const PastDayApp& app) {
        if (seen.insert(app.bundleIdentifier).second) {
            apps.push_back(app);
        }
    };
    std::ranges::for_each(opened, keep);
    for (const FrontmostChange& change : changes) {
        keep(change.app);
    }
    std::vector<PastDayApp> sorted;
    sorted.reserve(apps.size());
    for (const auto& [name, index] :
         nameOrder(apps.size(), [&](std::size_t i) -> const PastDayApp& { return apps[i]; })) {
        sorted.push_back(apps[index]);
    }
    return sorted;
}

PastDaySummary summarize(const PastDayHistory& history, const PurposeTable& purposeTable) {
    const DateInterval& window = history.window;
    PastDaySummary summary{.window = window};
    const auto displayOn = mergedIntervals(history.displayOnIntervals, window);
    std::vector<DateInterval> playbacks;
    for (const VideoPlayback& playback : history.videoPlaybacks) {
        playbacks.push_back(playback.interval);
    }
    // Video time is not limited to display-on time.
    summary.videoIntervals = mergedIntervals(playbacks, window);
    for (const DateInterval& interval : displayOn) {
        summary.screenTime += interval.duration();
    }
    for (const DateInterval& interval : summary.videoIntervals) {
        summary.videoTime += interval.duration();
    }
    summary.dayStart = dayStart(displayOn, window, dayStartMinimumGap);
    summary.longestStretch = longest(displayOn);
    summary.displayOnSessionCount = static_cast<std::int64_t>(displayOn.size());
    summary.hasAppHistory = history.frontmostChanges.has_value();

    if (history.frontmostChanges) {
        const auto changes = sortedChanges(*history.frontmostChanges);
        summary.segments = frontmostSegments(changes, window, displayOn, purposeTable);
        summary.appUsages = appUsages(summary.segments, purposeTable);
        summary.purposeDurations = purposeDurations(summary.appUsages, purposeTable);
        if (const auto unclear = summary.purposeDurations.find(Purpose::unknown);
            unclear != summary.purposeDurations.end()) {
            summary.unclearTime = unclear->second;
        }
        summary.appSwitchCount = switchCount(changes, window);
        summary.openedApps = openedApps(history.openedApps, changes);
    } else {
        for (const DateInterval& interval : displayOn) {
            summary.segments.push_back({interval});
        }
        summary.openedApps = openedApps(history.openedApps, {});
    }
    return summary;
}

} // namespace larkvale::PastDaySummarizer
