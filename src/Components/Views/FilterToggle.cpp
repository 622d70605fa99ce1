#include "Components/Views/FilterToggle.h"

#include "Components/Contrast.h"
#include "Components/SystemColor.h"
#include "Components/Views/ControlMetrics.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace larkvale {

FilterToggle::FilterToggle(const ViewEnvironment& environment, const QString& title,
                           Binding<bool> isOn, QWidget* parent)
    : KitButton(environment, parent) {
    setText(title);
    setCheckable(true);
    setFont(TextFonts::font(ControlMetrics::of(ControlSize::small).font));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    binding_ = bindChecked(*this, isOn);
}

QSize FilterToggle::sizeHint() const {
    const auto metrics = ControlMetrics::of(ControlSize::small);
    const double width = QFontMetricsF(font()).horizontalAdvance(text());
    return {static_cast<int>(std::ceil(width + 2 * metrics.horizontalPadding)),
            static_cast<int>(metrics.height)};
}

void FilterToggle::paintEvent(QPaintEvent*) {
    const auto metrics = ControlMetrics::of(ControlSize::small);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPainterPath shape = continuousRoundedRect(box, metrics.cornerRadius);
    const bool dark = theme().appearance == Appearance::dark;
    if (!isEnabled()) {
        painter.setOpacity(0.45);
    }
    const QColor accent = toQColor(theme().accent);
    QColor title = color(ColorToken::named(SystemColor::primary));
    if (isChecked()) {
        // Pressed in: a sunken accent-tinted fill, the title in the accent.
        const double fillOpacity = isDown() ? 0.3 : (dark ? 0.3 : 0.16);
        painter.fillPath(shape, withOpacity(accent, fillOpacity));
        paintHairlineBorder(painter, box, metrics.cornerRadius, withOpacity(accent, 0.55));
        // The accent, moved until it reads on its own tint.
        const Color window = systemColor(SystemColor::windowBackground, theme());
        const Color fill = window.blended(fillOpacity, theme().accent);
        title = toQColor(Contrast::legible(theme().accent, fill));
    } else {
        paintBorderedBezel(painter, box, metrics.cornerRadius);
    }
    paintFocusRing(painter, shape, 1.5);
    painter.setFont(font());
    painter.setPen(title);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace larkvale
