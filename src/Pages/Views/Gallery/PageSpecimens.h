#pragma once

#include "Components/Gallery/Specimen.h"

#include <vector>

namespace larkvale {

/// Every page specimen, in the order the sheets show them. Each page adds its own group.
std::vector<Specimen> pageSpecimens();

} // namespace larkvale
