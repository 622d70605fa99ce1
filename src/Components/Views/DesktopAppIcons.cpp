#include "Components/Views/DesktopAppIcons.h"

#include <QDir>
#include <QFileInfo>

namespace larkvale::DesktopAppIcons {

namespace {

const QStringList& imageSuffixes() {
    static const QStringList suffixes = {QStringLiteral("svg"), QStringLiteral("png"),
                                         QStringLiteral("xpm")};
    return suffixes;
}

QStringList dataFolders() {
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) {
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    }
    return dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// Some platform plugins (offscreen, a few Wayland setups) give Qt no icon folders: the
// desktop's themes then live in the data folders' "icons", as on every desktop.
void searchDesktopIconFolders() {
    QStringList paths = QIcon::themeSearchPaths();
    bool added = false;
    for (const QString& dir : dataFolders()) {
        const QString icons = QDir(dir).filePath(QStringLiteral("icons"));
        if (!paths.contains(icons) && QFileInfo(icons).isDir()) {
            paths << icons;
            added = true;
        }
    }
    if (added) {
        QIcon::setThemeSearchPaths(paths);
    }
}

} // namespace

QStringList pixmapFolders() {
    QStringList folders;
    for (const QString& dir : dataFolders()) {
        folders << QDir(dir).filePath(QStringLiteral("pixmaps"));
    }
    return folders;
}

QIcon icon(const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    if (QDir::isAbsolutePath(name)) {
        return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    }
    // A name is a name, never a path into some folder.
    if (name.contains(QLatin1Char('/'))) {
        return {};
    }
    QString stem = name;
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (imageSuffixes().contains(suffix)) {
        stem.chop(suffix.size() + 1);
    }
    searchDesktopIconFolders();
    if (QIcon::hasThemeIcon(stem)) {
        return QIcon::fromTheme(stem);
    }
    for (const QString& folder : pixmapFolders()) {
        const QDir dir(folder);
        for (const QString& extension : imageSuffixes()) {
            const QString path = dir.filePath(stem + QLatin1Char('.') + extension);
            if (QFileInfo(path).isFile()) {
                return QIcon(path);
            }
        }
    }
    return {};
}

} // namespace larkvale::DesktopAppIcons
