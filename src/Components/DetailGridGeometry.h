#pragma once

#include "Components/Geometry.h"
#include "Components/TableRow.h"

#include <vector>

/// The details of an expanded table row in label-value pairs, `columns` pairs a line, cells
/// of one grid column lined up across lines.
namespace larkvale::DetailGridGeometry {

/// Between neighbouring cells.
inline constexpr double labelValueSpacing = 16;
/// Extra space before the label of every pair but the first in a line.
inline constexpr double columnGap = 32;
inline constexpr double lineSpacing = 3;

struct Arrangement {
    int columns = 1;
    /// Where each detail's label and value text go, in the grid's coordinates.
    std::vector<Rect> labels;
    std::vector<Rect> values;
    Size size;
};

/// Lays out the details with `columns` pairs a line, given each text's own size.
Arrangement arrange(const std::vector<TableRowDetail>& details, const std::vector<Size>& labelSizes,
                    const std::vector<Size>& valueSizes, int columns);

/// The first of two pairs a line and one pair a line that fits `availableWidth`.
Arrangement fitting(const std::vector<TableRowDetail>& details, const std::vector<Size>& labelSizes,
                    const std::vector<Size>& valueSizes, double availableWidth);

} // namespace larkvale::DetailGridGeometry
