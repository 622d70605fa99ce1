#pragma once

#include "Components/Appearance.h"

#include <QPalette>

namespace larkvale {

/// A palette for the toolkit's standard widgets (buttons, fields, menus) that matches the
/// kit's colours in `theme`, so they sit right in either appearance.
QPalette themedPalette(const Theme& theme);

} // namespace larkvale
