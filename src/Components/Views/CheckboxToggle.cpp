#include "Components/Views/CheckboxToggle.h"

#include "Components/SystemColor.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace larkvale {

namespace {

constexpr double titleGap = 6;

} // namespace

CheckboxToggle::CheckboxToggle(const ViewEnvironment& environment, const QString& title,
                               Binding<bool> isOn, QWidget* parent)
    : KitButton(environment, parent) {
    setText(title);
    setCheckable(true);
    setFont(TextFonts::font(TextStyle::font(FontRole::body)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    binding_ = bindChecked(*this, isOn);
}

QSize CheckboxToggle::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(boxSide + titleGap + metrics.horizontalAdvance(text()))),
            static_cast<int>(std::ceil(std::max(boxSide + 4, metrics.height())))};
}

void CheckboxToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = theme().appearance == Appearance::dark;
    if (!isEnabled()) {
        painter.setOpacity(0.45);
    }
    const QRectF box(0, (height() - boxSide) / 2, boxSide, boxSide);
    const QPainterPath shape = continuousRoundedRect(box, 3.5);
    const QColor accent = toQColor(theme().accent);
    if (isChecked()) {
        painter.fillPath(shape, isDown() ? accent.darker(118) : accent);
        QPainterPath check;
        check.moveTo(box.left() + 3.4, box.center().y() + 0.2);
        check.lineTo(box.left() + 6.0, box.bottom() - 3.6);
        check.lineTo(box.right() - 3.2, box.top() + 3.6);
        QPen pen(Qt::white, 1.8);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    } else {
        painter.fillPath(shape, controlFill());
        paintHairlineBorder(painter, box, 3.5,
                            dark ? QColor(255, 255, 255, 60) : QColor(0, 0, 0, 70));
    }
    paintFocusRing(painter, shape, 1.5);
    painter.setFont(font());
    painter.setPen(color(ColorToken::named(SystemColor::primary)));
    painter.drawText(QRectF(boxSide + titleGap, 0, width() - boxSide - titleGap, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

} // namespace larkvale
