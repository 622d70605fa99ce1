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

/// Buttons and fields, settings rows, pickers, search and filters, feedback, status rows.
std::vector<Specimen> controlSpecimens();

/// The toast, app icons, window title, aurora backdrop and preview labels.
std::vector<Specimen> shellSpecimens();

/// The charts: stacked bars in each range, meter lines, the daily rhythm.
std::vector<Specimen> chartSpecimens();

/// Meter dials, the day ribbon, counting and headline numbers.
std::vector<Specimen> dataSpecimens();

/// The data table, minute strip, stat tiles, share bars, app usage list, icon grid and
/// recommendation list.
std::vector<Specimen> tableSpecimens();

} // namespace larkvale
