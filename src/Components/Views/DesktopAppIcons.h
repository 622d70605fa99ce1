#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

/// Application icons as the desktop shows them: what a desktop entry's Icon key names,
/// looked up the way a desktop does.
namespace larkvale::DesktopAppIcons {

/// The icon `name` stands for: an absolute path to an image file; or a name in the
/// desktop's icon theme (its fallbacks and hicolor included), a stray image extension
/// dropped; or, failing the theme, an image of that name in a "pixmaps" folder of the data
/// folders. A null icon when none is found.
QIcon icon(const QString& name);

/// The "pixmaps" folders looked in, from XDG_DATA_DIRS (default /usr/local/share and
/// /usr/share).
QStringList pixmapFolders();

} // namespace larkvale::DesktopAppIcons
