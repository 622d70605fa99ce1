#pragma once

#include "Components/Appearance.h"

#include <QColor>
#include <QtGui/qwindowdefs.h>
#include <cstdint>
#include <optional>
#include <vector>

namespace larkvale {

/// What the desktop's tray panel looks like behind our icon, so the icon is drawn in an ink
/// that reads there: the panel has a look of its own, often unlike the windows' appearance.
namespace TrayPanel {

/// The panel behind an X tray (the owner of _NET_SYSTEM_TRAY_S0): the icon colour it asks
/// for in _NET_SYSTEM_TRAY_COLORS, else the colour the screen shows along the edge of our
/// `icon` window (none yet: 0), else along the tray's. None when icons go to a
/// StatusNotifier host (which shows no colour to its icons), there is no X tray, or it
/// cannot be read.
std::optional<Appearance> current(WId icon);

/// The panel behind a tray whose _NET_SYSTEM_TRAY_COLORS are `colors` (four 16-bit RGB
/// triples, the first the ordinary icon colour): a light ink asks for a dark panel.
std::optional<Appearance> fromTrayColors(const std::vector<std::uint32_t>& colors);

/// The panel whose edge shows `samples`: dark when the median lightness is below the middle.
std::optional<Appearance> fromSamples(std::vector<QColor> samples);

} // namespace TrayPanel

} // namespace larkvale
