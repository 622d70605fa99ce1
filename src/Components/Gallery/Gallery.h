#pragma once

#include "Components/Gallery/Specimen.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

namespace larkvale::Gallery {

/// Renders each specimen alone ("<name>-<appearance>@<scale>x.png") and one sheet of all
/// ("gallery-<appearance>@<scale>x.png"), light and dark, at scale 1 and 2, into `folder`
/// (created when missing). Returns the files written; throws std::runtime_error when one
/// cannot be written.
QStringList render(const QString& folder, const std::vector<Specimen>& specimens = catalog());

/// One specimen as the gallery draws it, with its widget kept for a closer look.
struct Shown {
    std::unique_ptr<FakeViewEnvironment> environment;
    std::unique_ptr<QWidget> widget;
    /// At `scale` device pixels a point, over the window background.
    QImage image;
};

/// Makes, shows (never mapped) and draws `specimen` in `appearance` as `render` does, the
/// application's palette set for it.
Shown show(const Specimen& specimen, Appearance appearance, int scale);

} // namespace larkvale::Gallery
