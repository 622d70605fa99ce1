#pragma once

#include "Components/Gallery/Specimen.h"

#include <vector>

namespace larkvale {

/// Every page specimen, in the order the sheets show them. Each page adds its own group.
std::vector<Specimen> pageSpecimens();

/// The Activity page over a working day, narrowed by filters, with nothing matching, and
/// over an empty log.
std::vector<Specimen> activitySpecimens();

/// The first-run preview window: loading, read with the switches, and without them.
std::vector<Specimen> pastDayPreviewSpecimens();

/// The Settings page without the Accessibility permission, a few terms blocked.
std::vector<Specimen> settingsPageSpecimens();

/// The Account page signed out and signed in, the sidebar's connection light and the
/// account banner.
std::vector<Specimen> accountPageSpecimens();

/// The Report a Problem window: the form and the confirmation.
std::vector<Specimen> reportProblemSpecimens();

} // namespace larkvale
