#pragma once

#include "Components/TextStyle.h"

#include <QFont>
#include <QString>

/// Fonts for the text styles, scaled by the desktop's default font.
namespace larkvale::TextFonts {

/// The font a style sets, given the desktop's default font (QApplication::font()).
QFont font(const TextStyle& style, const QFont& desktop);
/// The same against the application's current default font.
QFont font(const TextStyle& style);

/// How much the desktop's default size differs from the 13 points the table assumes.
double desktopFactor(const QFont& desktop);

/// Whether every digit of `font` advances by the same width.
bool hasTabularDigits(const QFont& font);

/// The family number styles use: the desktop's own when its digits are tabular, otherwise
/// DejaVu Sans, whose digits are.
QString tabularFamily(const QFont& desktop);

/// The family monospaced text uses.
QString monospacedFamily();

} // namespace larkvale::TextFonts
