#pragma once

#include "Components/Testing/FakeViewEnvironment.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace larkvale {

/// One component with sample values, as the gallery shows it.
struct Specimen {
    /// File-name friendly: "hatch", "text-styles".
    std::string name;
    /// Makes the widget (without a parent) against `environment`.
    std::function<QWidget*(FakeViewEnvironment& environment)> make;
    /// Moves time to the instant the specimen is shown at, once the widget is on screen
    /// (an animation half-way, say). Optional.
    std::function<void(FakeViewEnvironment& environment)> settle;
};

/// Every specimen, in the order the sheets show them. Each component issue adds its own.
std::vector<Specimen> catalog();

/// The specimens of the foundation: palette, fills, hatch, text styles, card, shimmer,
/// reveal, symbols.
std::vector<Specimen> foundationSpecimens();

/// The data table, minute strip, stat tiles, share bars, app usage list, icon grid and
/// recommendation list.
std::vector<Specimen> tableSpecimens();

} // namespace larkvale
