#pragma once

#include "Components/Animation.h"
#include "Components/Geometry.h"
#include "Components/PurposeFill.h"
#include "Platform/DateInterval.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// One stretch of time as a horizontal timeline: a rounded band coloured by what each span
/// was spent on, a tint over the nights, a thin strip for video, and a time axis. Times map
/// to x in closed form from the window; the band's full width is the whole window.
struct DayRibbon {
    struct Segment {
        DateInterval interval;
        PurposeFill fill = PurposeFill::activity();
        /// The hover label's text.
        std::string help;

        friend bool operator==(const Segment&, const Segment&) = default;
    };

    struct AxisLabel {
        Date date;
        std::string text;

        friend bool operator==(const AxisLabel&, const AxisLabel&) = default;
    };

    static constexpr double bandHeight = 40;
    static constexpr double cornerRadius = 10;
    static constexpr double videoGap = 6;
    static constexpr double videoHeight = 4;
    static constexpr double axisGap = 8;
    static constexpr double axisHeight = 14;
    static constexpr double totalHeight =
        bandHeight + videoGap + videoHeight + axisGap + axisHeight;
    static constexpr double videoTop = bandHeight + videoGap;
    static constexpr double axisTop = videoTop + videoHeight + axisGap;
    /// Every interval keeps at least this sliver, however short or clipped.
    static constexpr double minimumWidth = 0.75;
    static constexpr double nightOpacity = 0.11;
    static constexpr double videoOpacity = 0.8;
    static constexpr double moonOpacity = 0.55;
    static constexpr double moonPoints = 8;
    static constexpr double outlineWidth = 1.5;
    static constexpr double outlineMinimumWidth = 3;
    static constexpr double outlineOpacity = 0.9;
    /// The hover label: padding around its text, and its top above the band's top.
    static constexpr double labelPaddingX = 9;
    static constexpr double labelPaddingY = 5;
    static constexpr double labelRise = 34;
    static constexpr double labelShadowOpacity = 0.12;
    static constexpr double labelShadowRadius = 6;
    static constexpr double labelShadowDrop = 2;
    static constexpr double revealSeconds = 1.2;
    static inline const Animation recolorAnimation{TimingCurve::easeInOut(), Seconds(0.7),
                                                   Seconds(0)};

    /// The time the full width represents.
    DateInterval window{};
    /// In the caller's order; they may touch, leave gaps or overlap.
    std::vector<Segment> segments{};
    std::vector<DateInterval> videoIntervals{};
    /// The last one is emphasized.
    std::vector<AxisLabel> axisLabels{};
    std::vector<DateInterval> nightIntervals{};
    bool isLoading = false;

    friend bool operator==(const DayRibbon&, const DayRibbon&) = default;
};

/// The ribbon's geometry, in points from its top-left corner.
namespace DayRibbonGeometry {

/// Where `date` lands on a ribbon `width` wide: its fraction of the window, held to 0...1;
/// 0 for a window of no length.
double position(Date date, const DateInterval& window, double width);

/// An interval's rectangle: from its start's position, at least `minimumWidth` wide.
Rect rect(const DateInterval& interval, const DateInterval& window, double width, double height);

/// Segments of one fill, painted as one: the fill groups in order of their first segment,
/// so a later group paints over an earlier one where segments overlap.
struct FillGroup {
    PurposeFill fill;
    std::vector<Rect> rects;
    /// Indices of the segments, in array order.
    std::vector<std::size_t> segments;
};
std::vector<FillGroup> fillGroups(const std::vector<DayRibbon::Segment>& segments,
                                  const DateInterval& window, double width, double height);

/// Horizontal stretches covered by any of `rects`, merged where they touch or overlap, in
/// x order: one hatch over the union of unclear segments.
std::vector<std::pair<double, double>> merged(const std::vector<Rect>& rects);

/// The time under x on a ribbon `width` wide.
Date timeAt(double x, const DateInterval& window, double width);

/// The segment under x: of those containing its time (start included, end excluded), the
/// one painted on top, which is the last of the fill group painted last. None without a
/// width or in a gap.
std::optional<std::size_t> hoveredSegment(const std::vector<DayRibbon::Segment>& segments,
                                          const DateInterval& window, double x, double width);

/// The hovered segment's outline: at least `outlineMinimumWidth` wide, centred on the
/// segment, as high as the band.
Rect outline(const Rect& segment);

/// Where the hover label's centre goes: over the segment's middle, pushed in to stay on the
/// ribbon; a label wider than the ribbon starts before its leading edge.
double labelCentre(const Rect& segment, double labelWidth, double width);

/// A video interval's strip: as high as the strip and at least as wide, a round dot when
/// short.
Rect videoRect(const DateInterval& interval, const DateInterval& window, double width);

/// How an axis label stands on its x.
enum class LabelAlignment { leading, centred, trailing };
/// Leading within the first 3 % of the width, trailing within the last, else centred.
LabelAlignment labelAlignment(double x, double width);
/// The label's leading x for a text `textWidth` wide at `x`.
double labelLeft(double x, double textWidth, double width);

} // namespace DayRibbonGeometry

} // namespace larkvale
