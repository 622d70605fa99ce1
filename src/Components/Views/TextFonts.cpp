#include "Components/Views/TextFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

namespace larkvale::TextFonts {

namespace {

constexpr auto fallbackTabularFamily = "DejaVu Sans";

} // namespace

double desktopFactor(const QFont& desktop) {
    if (desktop.pointSizeF() > 0) {
        return desktop.pointSizeF() * 96.0 / 72.0 / referencePoints;
    }
    if (desktop.pixelSize() > 0) {
        return desktop.pixelSize() / referencePoints;
    }
    return 1;
}

bool hasTabularDigits(const QFont& font) {
    const QFontMetricsF metrics(font);
    const double zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) != zero) {
            return false;
        }
    }
    return true;
}

QString tabularFamily(const QFont& desktop) {
    // Asked once per family: measuring ten glyphs is cheap, but fonts are set per paint.
    static QHash<QString, bool> checked;
    const QString family = desktop.family();
    auto found = checked.find(family);
    if (found == checked.end()) {
        found = checked.insert(family, hasTabularDigits(desktop));
    }
    return *found ? family : QString::fromLatin1(fallbackTabularFamily);
}

QString monospacedFamily() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QFont font(const TextStyle& style, const QFont& desktop) {
    QFont font = desktop;
    if (style.design == FontDesign::monospaced) {
        font.setFamily(monospacedFamily());
    } else if (style.tabularDigits) {
        font.setFamily(tabularFamily(desktop));
    }
    // Points of the table are pixels at 96 dpi on a 13-point desktop; keep the desktop's
    // unit so that its own DPI setting still applies.
    const double factor = desktopFactor(desktop);
    font.setPointSizeF(style.points() * factor * 72.0 / 96.0);
    font.setWeight(static_cast<QFont::Weight>(static_cast<int>(style.resolvedWeight())));
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.tracking * factor);
    return font;
}

QFont font(const TextStyle& style) {
    return font(style, QApplication::font());
}

} // namespace larkvale::TextFonts
