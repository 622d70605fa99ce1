#pragma once

#include "Components/Appearance.h"

#include <QWidget>

namespace larkvale {

/// Styles a text entry whose bezel or fill its owner paints: the body font, a clear base,
/// primary text, a tertiary placeholder and an accent-tinted selection.
void styleTextEntry(QWidget& entry, const Theme& theme);

} // namespace larkvale
