#pragma once

#include "Components/Geometry.h"

#include <optional>
#include <vector>

/// A wrapping layout: children in lines from the leading edge, a child going to the next
/// line when it would make the line wider than the width given.
namespace larkvale::FlowArrangement {

/// One line of a flow.
struct Row {
    /// The positions of the line's children in the child list, in order.
    std::vector<int> indices;
    /// The line's top from the top of the container.
    double y = 0;
    /// Children plus the spacing between them.
    double width = 0;
    /// The tallest child's height.
    double height = 0;

    friend bool operator==(const Row&, const Row&) = default;
};

/// Breaks children of ideal sizes `sizes` into lines no wider than `width` (a child wider
/// than that on an empty line stays there alone and overflows). Without a width, one line.
std::vector<Row> arrange(const std::vector<Size>& sizes, std::optional<double> width,
                         double horizontalSpacing, double verticalSpacing);

/// The container's size for `rows`: the proposed width when there is one, else the widest
/// line; the height down to the last line's bottom.
Size size(const std::vector<Row>& rows, std::optional<double> proposedWidth);

/// Each child's frame: lines left-aligned, children centred on their line's middle.
std::vector<Rect> frames(const std::vector<Size>& sizes, const std::vector<Row>& rows,
                         double horizontalSpacing);

} // namespace larkvale::FlowArrangement
