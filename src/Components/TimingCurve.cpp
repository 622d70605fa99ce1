#include "Components/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace larkvale {

namespace {

// One coordinate of the curve at parameter s, with end points 0 and 1.
double bezier(double s, double c1, double c2) {
    const double u = 1 - s;
    return 3 * u * u * s * c1 + 3 * u * s * s * c2 + s * s * s;
}

double bezierSlope(double s, double c1, double c2) {
    const double u = 1 - s;
    return 3 * u * u * c1 + 6 * u * s * (c2 - c1) + 3 * s * s * (1 - c2);
}

} // namespace

double TimingCurve::value(double t) const {
    if (!(t > 0)) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    // Find the parameter whose x is t: Newton first, bisection when the slope is too flat.
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(s, x1, x2) - t;
        if (std::abs(error) < 1e-9) {
            return bezier(s, y1, y2);
        }
        const double slope = bezierSlope(s, x1, x2);
        if (std::abs(slope) < 1e-6) {
            break;
        }
        s = std::clamp(s - error / slope, 0.0, 1.0);
    }
    double low = 0;
    double high = 1;
    s = t;
    for (int i = 0; i < 60 && high - low > 1e-12; ++i) {
        if (bezier(s, x1, x2) < t) {
            low = s;
        } else {
            high = s;
        }
        s = (low + high) / 2;
    }
    return bezier(s, y1, y2);
}

} // namespace larkvale
