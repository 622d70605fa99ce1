#include "Components/Views/LinkButton.h"

#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <cmath>

namespace larkvale {

LinkButton::LinkButton(const ViewEnvironment& environment, const QString& title,
                       const TextStyle& style, QWidget* parent)
    : QAbstractButton(parent), environment_(environment), style_(style),
      environmentChange_(
          environment.changed().connect([this](const EnvironmentValues&) { update(); })) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyFont();
}

void LinkButton::setTitle(const QString& title) {
    if (title == text()) {
        return;
    }
    setText(title);
    updateGeometry();
    update();
}

double LinkButton::ascent() const {
    return QFontMetricsF(font()).ascent();
}

void LinkButton::applyFont() {
    setFont(TextFonts::font(style_));
    updateGeometry();
}

void LinkButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::ApplicationFontChange) {
        applyFont();
    }
}

QSize LinkButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))),
                 static_cast<int>(std::ceil(metrics.height())));
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    QColor ink = toQColor(ColorToken::named(SystemColor::accent), environment_.theme());
    if (isDown()) {
        ink = withOpacity(ink, 0.6);
    }
    painter.setPen(ink);
    const QFontMetricsF metrics(font());
    painter.drawText(QPointF(0, metrics.ascent()), text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace larkvale
