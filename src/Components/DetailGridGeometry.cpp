#include "Components/DetailGridGeometry.h"

#include <algorithm>

namespace larkvale::DetailGridGeometry {

Arrangement arrange(const std::vector<TableRowDetail>& details, const std::vector<Size>& labelSizes,
                    const std::vector<Size>& valueSizes, int columns) {
    Arrangement result;
    result.columns = std::max(1, columns);
    const std::size_t count = details.size();
    result.labels.resize(count);
    result.values.resize(count);
    if (count == 0 || labelSizes.size() != count || valueSizes.size() != count) {
        return result;
    }
    const auto perLine = static_cast<std::size_t>(result.columns);
    const std::size_t lines = (count + perLine - 1) / perLine;
    const std::size_t gridColumns = 2 * std::min(perLine, count);

    // A pair stands apart from the one before it by the gap, unless its label is the
    // line's first label.
    std::vector<double> leading(count, 0);
    std::vector<double> widths(gridColumns, 0);
    std::vector<double> heights(lines, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t line = i / perLine;
        const std::size_t column = 2 * (i % perLine);
        const bool first = details[i].label == details[line * perLine].label;
        leading[i] = first ? 0 : columnGap;
        widths[column] = std::max(widths[column], leading[i] + labelSizes[i].width);
        widths[column + 1] = std::max(widths[column + 1], valueSizes[i].width);
        heights[line] = std::max({heights[line], labelSizes[i].height, valueSizes[i].height});
    }
    std::vector<double> xs(gridColumns, 0);
    for (std::size_t column = 1; column < gridColumns; ++column) {
        xs[column] = xs[column - 1] + widths[column - 1] + labelValueSpacing;
    }
    std::vector<double> ys(lines, 0);
    for (std::size_t line = 1; line < lines; ++line) {
        ys[line] = ys[line - 1] + heights[line - 1] + lineSpacing;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t line = i / perLine;
        const std::size_t column = 2 * (i % perLine);
        // Cells sit on their line's middle.
        auto centred = [&](double x, const Size& size) {
            return Rect{x, ys[line] + (heights[line] - size.height) / 2, size.width, size.height};
        };
        result.labels[i] = centred(xs[column] + leading[i], labelSizes[i]);
        result.values[i] = centred(xs[column + 1], valueSizes[i]);
    }
    result.size = Size{xs.back() + widths.back(), ys.back() + heights.back()};
    return result;
}

Arrangement fitting(const std::vector<TableRowDetail>& details, const std::vector<Size>& labelSizes,
                    const std::vector<Size>& valueSizes, double availableWidth) {
    Arrangement two = arrange(details, labelSizes, valueSizes, 2);
    if (two.size.width <= availableWidth) {
        return two;
    }
    return arrange(details, labelSizes, valueSizes, 1);
}

} // namespace larkvale::DetailGridGeometry
