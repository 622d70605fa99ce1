#pragma once

#include "Components/Gallery/Specimen.h"

#include <vector>

namespace larkvale {

/// Every page specimen, in the order the sheets show them. Each page adds its own group.
std::vector<Specimen> pageSpecimens();

/// The main window's shell: sidebar, account button, banner slot and page.
std::vector<Specimen> appShellSpecimens();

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

/// The stats page over a sample month: the month, today, loading.
std::vector<Specimen> statsPageSpecimens();

/// The trends page over a sample month: its charts in several ranges, loading.
std::vector<Specimen> trendsPageSpecimens();

} // namespace larkvale
