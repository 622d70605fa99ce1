#pragma once

#include "Core/AppSettings.h"

#include <functional>

namespace larkvale {

/// The user's current settings. Collection asks at every decision and keeps no copy, so a
/// change applies from the next event, focus change or row on.
using SettingsProvider = std::function<AppSettings()>;

} // namespace larkvale
