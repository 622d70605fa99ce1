#pragma once

#include "Components/Animation.h"
#include "Components/ColorToken.h"
#include "Components/DisplayLocale.h"

#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// One score from 0 to 10 as a 270-degree gauge: a coloured arc in proportion to the score,
/// a neutral track over the rest after a small gap, the score in the middle and an icon
/// and title under it that take the meter's colour as the score rises.
///
/// Angles are degrees measured on screen clockwise from the positive x axis: 90 is straight
/// down, 135 lower left, 270 the top, 405 lower right.
namespace MeterDial {

inline constexpr double diameter = 80;
inline constexpr double lineWidth = 8;
/// The arcs' centre line.
inline constexpr double radius = (diameter - lineWidth) / 2;
/// Visible gap between fill and track, along the arc.
inline constexpr double gapPoints = 4;
/// From the fill's end to the track's start: two half round caps and the gap.
inline constexpr double gapDegrees = (lineWidth + gapPoints) / radius * 180 / std::numbers::pi;
/// What one round cap adds past an arc's end.
inline constexpr double capDegrees = (lineWidth / 2) / radius * 180 / std::numbers::pi;
inline constexpr double sweepStart = 135;
inline constexpr double sweepEnd = 405;
/// Gauge to label, icon to title, dial to dial in a row.
inline constexpr double labelSpacing = 8;
inline constexpr double iconSpacing = 6;
inline constexpr double rowSpacing = 28;
/// The score's text keeps within this fraction of the ring's inner diameter.
inline constexpr double scoreRoom = 0.78;
/// The fill's gradient runs from the colour at this opacity to the full colour.
inline constexpr double gradientStartOpacity = 0.3;
inline const Animation scoreAnimation{TimingCurve::easeInOut(), Seconds(0.6), Seconds(0)};

/// One gauge.
struct Model {
    /// The dial's identity in a row.
    std::string id;
    std::string title;
    /// Meant to lie in 0...10.
    double score = 0;
    /// A symbol shown before the title.
    std::optional<std::string> systemImage;
    ColorToken color;

    /// A model whose id is its title unless one is given.
    static Model make(std::string title, double score, std::optional<std::string> systemImage,
                      ColorToken color, std::optional<std::string> id = std::nullopt);

    friend bool operator==(const Model&, const Model&) = default;
};

/// A score as drawn: a value that is not a finite number draws like 0.
double drawnScore(double score);

struct Angles {
    /// The fill runs from 135 to here; 135 when nothing is filled.
    double fillEnd = sweepStart;
    /// The track runs from here to 405; past 405 it draws nothing.
    double trackStart = sweepStart;

    friend bool operator==(const Angles&, const Angles&) = default;
};

Angles angles(double score);

/// An arc as Qt counts it: counter-clockwise from the positive x axis in sixteenths of a
/// degree. Clockwise on screen is a negative span. Empty unless `to` is past `from`.
struct Sixteenths {
    int start = 0;
    int span = 0;

    friend bool operator==(const Sixteenths&, const Sixteenths&) = default;
};
std::optional<Sixteenths> qtArc(double fromDegrees, double toDegrees);

/// The fill gradient's opacity of the meter colour at an angle: fixed to the whole sweep
/// and its caps, so a colour belongs to an angle whatever the score.
double gradientOpacity(double degrees);

/// The fill gradient as a conical gradient that Qt starts at `qtStartDegrees`
/// (counter-clockwise, the seam at the bottom of the gauge) with the meter colour's
/// opacity at each stop.
struct GradientStop {
    double position = 0;
    double opacity = 0;

    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};
inline constexpr double qtGradientStartDegrees = 270;
std::vector<GradientStop> gradientStops();

/// The opacity of the title's copy in the meter colour over its gray copy: the cube of
/// the score's fraction, so middling scores stay mostly gray.
double labelTint(double score);

/// One fractional digit, halves away from zero: "7.3" for 7.25, "10.0" for 10.
std::string scoreText(double score, const DisplayLocale& locale);

/// "Productivity 7.3 out of 10": the target score, never an animated one.
std::string accessibilityLabel(const Model& model, const DisplayLocale& locale);

} // namespace MeterDial

} // namespace larkvale
