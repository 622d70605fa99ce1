#pragma once

#include "Components/Gallery/Specimen.h"

#include <vector>

namespace larkvale {

/// Every page specimen, in the order the sheets show them. Each page adds its own group.
std::vector<Specimen> pageSpecimens();

/// The first-run preview window: loading, read with the switches, and without them.
std::vector<Specimen> pastDayPreviewSpecimens();

} // namespace larkvale
