#pragma once

#include "Components/Gallery/Specimen.h"

#include <QString>
#include <QStringList>

namespace larkvale::Gallery {

/// Renders each specimen alone ("<name>-<appearance>@<scale>x.png") and one sheet of all
/// ("gallery-<appearance>@<scale>x.png"), light and dark, at scale 1 and 2, into `folder`
/// (created when missing). Returns the files written; throws std::runtime_error when one
/// cannot be written.
QStringList render(const QString& folder, const std::vector<Specimen>& specimens = catalog());

} // namespace larkvale::Gallery
