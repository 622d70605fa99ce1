#pragma once

#include "Core/PastDayHistory.h"
#include "Core/PastDaySummary.h"
#include "Core/PurposeTable.h"
#include "Platform/DateInterval.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

/// What the first-run preview shows of a reconstructed past day. Applications are looked up
/// in the purpose table by display name only, never by host.
namespace larkvale::PastDaySummarizer {

/// The shortest pause in screen time after which the next display-on interval can start
/// the day.
inline constexpr Seconds dayStartMinimumGap{10'800};

/// A stretch of the window with the application that was frontmost, or none.
struct FrontmostPiece {
    DateInterval interval;
    std::optional<PastDayApp> app{};

    bool operator==(const FrontmostPiece&) const = default;
};

/// The whole summary. Without the application switches (absent, not empty) the segments are
/// the display-on intervals without an application, and there are no usages, purposes or
/// switches.
PastDaySummary summarize(const PastDayHistory& history, const PurposeTable& purposeTable);

// The steps of summarize().

/// Clipped, sorted by start and joined where they overlap or touch.
std::vector<DateInterval> mergedIntervals(std::span<const DateInterval> intervals,
                                          const DateInterval& window);
/// The start of the interval after the longest pause of at least `minimumGap` (the earliest
/// of equal pauses), pauses counted from the window's start; without one, the first start
/// when it lies after the window's start.
std::optional<Date> dayStart(std::span<const DateInterval> displayOnIntervals,
                             const DateInterval& window, Seconds minimumGap);
/// The longest interval, the earliest of equally long ones.
std::optional<DateInterval> longest(std::span<const DateInterval> intervals);
/// By date, stably; every change of one bundle identifier carries the application of its
/// first change.
std::vector<FrontmostChange> sortedChanges(std::span<const FrontmostChange> changes);
/// Pieces covering the window without gaps, cut at every change strictly inside it.
std::vector<FrontmostPiece> frontmostPieces(std::span<const FrontmostChange> changes,
                                            const DateInterval& window);
/// The pieces cut to display-on time, neighbours of one application joined.
std::vector<PastDaySegment> frontmostSegments(std::span<const FrontmostChange> changes,
                                              const DateInterval& window,
                                              std::span<const DateInterval> displayOnIntervals,
                                              const PurposeTable& purposeTable);
/// Time per application, longest first; ties by lower-cased name, then bundle identifier.
std::vector<PastDayAppUsage> appUsages(std::span<const PastDaySegment> segments,
                                       const PurposeTable& purposeTable);
/// The usages' time split by each application's percentages; the "any" share and
/// applications without a row count as "unknown".
std::map<Purpose, Seconds> purposeDurations(std::span<const PastDayAppUsage> usages,
                                            const PurposeTable& purposeTable);
/// Changes inside the window to another application than the change before.
std::int64_t switchCount(std::span<const FrontmostChange> changes, const DateInterval& window);
/// The opened applications, then those of the changes, one per bundle identifier (the first
/// one's naming wins), sorted by lower-cased name, then bundle identifier.
std::vector<PastDayApp> openedApps(std::span<const PastDayApp> opened,
                                   std::span<const FrontmostChange> changes);

} // namespace larkvale::PastDaySummarizer
