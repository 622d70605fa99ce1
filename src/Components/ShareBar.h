#pragma once

#include "Components/ColorToken.h"
#include "Components/PurposeFill.h"

#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// One row of a share bar list: a label, a bar as long as the part's share of the whole,
/// and the amount.
struct ShareBar {
    /// Holds `share` to 0 ... 1 (non-finite counts as 0).
    ShareBar(std::string id, std::string label, std::string value, double share, ColorToken color);

    /// Unique within one list.
    std::string id;
    std::string label;
    /// Formatted, shown at the trailing end.
    std::string value;
    /// The bar's length as a fraction of the track.
    double share;
    ColorToken color;

    friend bool operator==(const ShareBar&, const ShareBar&) = default;
};

/// One part of a purpose share bar.
struct PurposeShareEntry {
    /// `id` defaults to the label; a fraction that is not finite counts as 0.
    PurposeShareEntry(std::optional<std::string> id, PurposeFill fill, std::string label,
                      std::string value, double fraction);

    std::string id;
    PurposeFill fill;
    /// Shown in the legend.
    std::string label;
    /// Formatted, shown in the legend.
    std::string value;
    /// The part's weight; fractions need not add up to 1, and zero or negative ones add
    /// nothing (their entries still get the minimum segment).
    double fraction;

    friend bool operator==(const PurposeShareEntry&, const PurposeShareEntry&) = default;
};

/// Where the segments of a purpose share bar go.
namespace PurposeShareGeometry {

inline constexpr double barHeight = 12;
inline constexpr double gap = 2;
inline constexpr double minimumSegmentWidth = 3;

/// The width of `entry`'s segment in a bar `total` wide: its share of the positive
/// fractions of the room the gaps leave, at least the minimum; 0 when no fraction is
/// positive.
double width(const PurposeShareEntry& entry, const std::vector<PurposeShareEntry>& entries,
             double total);

struct Segment {
    double x = 0;
    double width = 0;

    friend bool operator==(const Segment&, const Segment&) = default;
};

/// Every entry's segment, leading to trailing with the gap between; what reaches past
/// `total` is clipped by the bar.
std::vector<Segment> segments(const std::vector<PurposeShareEntry>& entries, double total);

} // namespace PurposeShareGeometry

} // namespace larkvale
