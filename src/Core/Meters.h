#pragma once

namespace larkvale {

/// The four scores the dials show, on a scale from minimumScore to maximumScore. Never
/// stored, so it has no JSON form.
struct Meters {
    double lockedIn = 0;
    double productivity = 0;
    double deepInThought = 0;
    double chaos = 0;

    static constexpr double minimumScore = 0.0;
    static constexpr double maximumScore = 10.0;
    /// All four scores 0: what the dials show when there is no minute to show.
    static const Meters floor;

    bool operator==(const Meters&) const = default;
};

inline constexpr Meters Meters::floor{};

} // namespace larkvale
