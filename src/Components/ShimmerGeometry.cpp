#include "Components/ShimmerGeometry.h"

#include <algorithm>
#include <cmath>

namespace larkvale::ShimmerGeometry {

Date referenceDate() {
    return dateFromUnixSeconds(978307200);
}

double phase(Date now) {
    // In whole clock ticks: a double of seconds since 2001 loses the phase's last digits.
    const auto ticks = std::chrono::duration_cast<Date::duration>(Seconds(cycle));
    auto into = (now - referenceDate()) % ticks;
    if (into.count() < 0) {
        into += ticks;
    }
    return Seconds(into) / Seconds(ticks);
}

Band band(double width, double phase) {
    const double w = std::max(width, 0.0);
    const double b = std::max(minimumBandWidth, bandWidthFraction * w);
    return {b, (2 * b + w) * phase - b};
}

double visibleUntil(double width) {
    const double w = std::max(width, 0.0);
    const double b = band(w, 0).width;
    return (w + b) / (w + 2 * b);
}

} // namespace larkvale::ShimmerGeometry
