#pragma once

#include "Components/StatTileModel.h"

#include <QRect>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace larkvale {

/// What `root` shows as text: every label and text block visible in it, in the order they
/// were made.
QStringList shownTexts(const QWidget& root);

/// `widget`'s frame in `ancestor`'s coordinates.
QRect frameIn(const QWidget& widget, const QWidget& ancestor);

class StatTileGrid;

/// The tiles `grid` shows, in its order.
std::vector<StatTileModel> shownTiles(const StatTileGrid& grid);

/// Runs the layout passes and events waiting, as the event loop would.
void settle();

} // namespace larkvale
