#include "Components/HatchGeometry.h"

#include <cmath>

namespace larkvale::HatchGeometry {

double firstLineX(const Rect& rect, double spacing) {
    return std::floor((rect.minX() - rect.height) / spacing) * spacing;
}

std::vector<LineSegment> segments(const Rect& rect, double spacing, double lineWidth) {
    std::vector<LineSegment> lines;
    // A zero or broken spacing would never reach the right edge.
    if (rect.isEmpty() || !(spacing > 0) || !std::isfinite(spacing) || !std::isfinite(rect.x) ||
        !std::isfinite(rect.width) || !std::isfinite(rect.height)) {
        return lines;
    }
    const double h = rect.height;
    const double start = firstLineX(rect, spacing);
    const double end = rect.maxX() + std::max(lineWidth, 0.0);
    // Counting lines instead of adding up x keeps far-off rectangles free of drift.
    for (long i = 0;; ++i) {
        const double x = start + static_cast<double>(i) * spacing;
        if (!(x < end)) {
            break;
        }
        lines.push_back({{x, rect.maxY()}, {x + h, rect.minY()}});
    }
    return lines;
}

} // namespace larkvale::HatchGeometry
