#include "Components/MinuteStripGeometry.h"

#include <algorithm>

namespace larkvale::MinuteStripGeometry {

double width(std::size_t count) {
    const double n = static_cast<double>(count);
    return std::min(maxWidth, std::max(0.0, n * (maxBarWidth + barSpacing) - barSpacing));
}

std::vector<Bar> bars(const std::vector<MinuteActivity>& minutes, double stripWidth,
                      double stripHeight) {
    std::vector<Bar> result;
    if (minutes.empty() || !(stripWidth > 0) || !(stripHeight > 0)) {
        return result;
    }
    const double n = static_cast<double>(minutes.size());
    const double slot = stripWidth / n;
    const double spacing = slot >= minimumSpacedBarWidth ? barSpacing : 0;
    const double barWidth = (stripWidth - (n - 1) * spacing) / n;
    result.reserve(minutes.size());
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        const double x = static_cast<double>(i) * (barWidth + spacing);
        Bar bar{Rect{x, 0, barWidth, stripHeight}, std::nullopt};
        const double share = minutes[i].inputShare;
        if (share > 0) {
            const double fill = std::max(minimumFillHeight, share * stripHeight);
            bar.fill = Rect{x, stripHeight - fill, barWidth, fill};
        }
        result.push_back(bar);
    }
    return result;
}

std::string accessibilityLabel(std::size_t count) {
    return "Activity over " + std::to_string(count) + " minutes";
}

} // namespace larkvale::MinuteStripGeometry
