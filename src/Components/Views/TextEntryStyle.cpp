#include "Components/Views/TextEntryStyle.h"

#include "Components/SystemColor.h"
#include "Components/TextStyle.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QPalette>

namespace larkvale {

void styleTextEntry(QWidget& entry, const Theme& theme) {
    entry.setFont(TextFonts::font(TextStyle::font(FontRole::body)));
    QPalette colors = entry.palette();
    const QColor primary = toQColor(ColorToken::named(SystemColor::primary), theme);
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Text, primary);
    colors.setColor(QPalette::PlaceholderText,
                    toQColor(ColorToken::named(SystemColor::tertiary), theme));
    colors.setColor(QPalette::Highlight, withOpacity(toQColor(theme.accent), 0.35));
    colors.setColor(QPalette::HighlightedText, primary);
    entry.setPalette(colors);
}

} // namespace larkvale
