#include "Components/FlowArrangement.h"

#include <algorithm>

namespace larkvale::FlowArrangement {

std::vector<Row> arrange(const std::vector<Size>& sizes, std::optional<double> width,
                         double horizontalSpacing, double verticalSpacing) {
    std::vector<Row> rows;
    if (sizes.empty()) {
        return rows;
    }
    Row current;
    double x = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Size size = sizes[i];
        const double candidate =
            current.indices.empty() ? size.width : x + horizontalSpacing + size.width;
        if (width && candidate > *width && !current.indices.empty()) {
            current.width = x;
            const double nextY = current.y + current.height + verticalSpacing;
            rows.push_back(std::move(current));
            current = Row{};
            current.y = nextY;
            x = size.width;
        } else {
            x = candidate;
        }
        current.indices.push_back(static_cast<int>(i));
        current.height = std::max(current.height, size.height);
    }
    current.width = x;
    rows.push_back(std::move(current));
    return rows;
}

Size size(const std::vector<Row>& rows, std::optional<double> proposedWidth) {
    Size result;
    if (!rows.empty()) {
        result.height = rows.back().y + rows.back().height;
    }
    if (proposedWidth) {
        result.width = *proposedWidth;
    } else {
        for (const auto& row : rows) {
            result.width = std::max(result.width, row.width);
        }
    }
    return result;
}

std::vector<Rect> frames(const std::vector<Size>& sizes, const std::vector<Row>& rows,
                         double horizontalSpacing) {
    std::vector<Rect> result(sizes.size());
    for (const auto& row : rows) {
        double x = 0;
        for (const int index : row.indices) {
            const Size size = sizes[static_cast<std::size_t>(index)];
            result[static_cast<std::size_t>(index)] =
                Rect{x, row.y + (row.height - size.height) * 0.5, size.width, size.height};
            x += size.width + horizontalSpacing;
        }
    }
    return result;
}

} // namespace larkvale::FlowArrangement
