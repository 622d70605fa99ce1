#include "Components/MeterDial.h"

#include <algorithm>
#include <cmath>

namespace larkvale::MeterDial {

Model Model::make(std::string title, double score, std::optional<std::string> systemImage,
                  ColorToken color, std::optional<std::string> id) {
    std::string identity = id ? std::move(*id) : title;
    return Model{std::move(identity), std::move(title), score, std::move(systemImage), color};
}

double drawnScore(double score) {
    return std::isfinite(score) ? score : 0;
}

Angles angles(double score) {
    const double d = drawnScore(score) / 10;
    Angles result;
    result.fillEnd = d <= 0 ? sweepStart : sweepStart + (sweepEnd - sweepStart) * std::min(1.0, d);
    result.trackStart =
        d <= 0 || result.fillEnd <= sweepStart ? sweepStart : result.fillEnd + gapDegrees;
    return result;
}

std::optional<Sixteenths> qtArc(double fromDegrees, double toDegrees) {
    if (!(toDegrees > fromDegrees)) {
        return std::nullopt;
    }
    // Clockwise on screen from `from` is counter-clockwise from -from, backwards.
    return Sixteenths{static_cast<int>(std::lround(-fromDegrees * 16)),
                      static_cast<int>(std::lround(-(toDegrees - fromDegrees) * 16))};
}

double gradientOpacity(double degrees) {
    const double from = sweepStart - capDegrees;
    const double to = sweepEnd + capDegrees;
    const double t = std::clamp((degrees - from) / (to - from), 0.0, 1.0);
    return gradientStartOpacity + (1 - gradientStartOpacity) * t;
}

std::vector<GradientStop> gradientStops() {
    // Qt's position p sits at qtStart + 360p counter-clockwise, which is the screen angle
    // -(qtStart + 360p) clockwise: the sweep's end (405 + cap) comes first, its start last.
    auto positionOf = [](double degrees) {
        const double qt = -degrees - qtGradientStartDegrees;
        return (qt - 360 * std::floor(qt / 360)) / 360;
    };
    const double end = sweepEnd + capDegrees;
    const double start = sweepStart - capDegrees;
    return {GradientStop{0, 1}, GradientStop{positionOf(end), 1},
            GradientStop{positionOf(start), gradientStartOpacity},
            GradientStop{1, gradientStartOpacity}};
}

double labelTint(double score) {
    const double f = std::clamp(drawnScore(score) / 10, 0.0, 1.0);
    return f * f * f;
}

std::string scoreText(double score, const DisplayLocale& locale) {
    return locale.oneDecimal(drawnScore(score));
}

std::string accessibilityLabel(const Model& model, const DisplayLocale& locale) {
    return model.title + " " + scoreText(model.score, locale) + " out of " + locale.wholeNumber(10);
}

} // namespace larkvale::MeterDial
