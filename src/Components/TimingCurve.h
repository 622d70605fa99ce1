#pragma once

namespace larkvale {

/// A cubic Bézier timing curve from (0, 0) to (1, 1) through two control points: maps the
/// fraction of time elapsed to the fraction of the change shown.
struct TimingCurve {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    static constexpr TimingCurve linear() { return {0, 0, 1, 1}; }
    static constexpr TimingCurve easeInOut() { return {0.42, 0, 0.58, 1}; }

    /// The fraction of the change at time fraction `t` (clamped to 0...1).
    double value(double t) const;

    friend constexpr bool operator==(const TimingCurve&, const TimingCurve&) = default;
};

} // namespace larkvale
