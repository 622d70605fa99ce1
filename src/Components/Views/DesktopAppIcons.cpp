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

} // namespace

QStringList pixmapFolders() {
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) {
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    }
    QStringList folders;
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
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
