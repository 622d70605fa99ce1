#include "Components/Views/KitButton.h"

#include "Components/SystemColor.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>

namespace larkvale {

KitButton::KitButton(const ViewEnvironment& environment, QWidget* parent)
    : QAbstractButton(parent), environment_(environment),
      environmentChange_(environment.changed().connect(
          [this](const EnvironmentValues& values) { environmentChanged(values); })) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) {
            action_();
        }
    });
}

QColor KitButton::color(const ColorToken& token) const {
    return toQColor(token, environment_.theme());
}

void KitButton::setAction(std::function<void()> action) {
    action_ = std::move(action);
}

bool KitButton::isHovered() const {
    return isEnabled() && underMouse();
}

bool KitButton::showsFocusRing() const {
    return keyboardFocus_ && hasFocus();
}

void KitButton::paintFocusRing(QPainter& painter, const QPainterPath& shape, double width) const {
    if (showsFocusRing()) {
        paintFocusRingInside(painter, shape, toQColor(theme().accent), width);
    }
}

QColor KitButton::controlFill() const {
    const bool dark = theme().appearance == Appearance::dark;
    QColor fill = dark ? QColor(255, 255, 255, 36) : QColor(255, 255, 255);
    if (isDown()) {
        fill = dark ? QColor(255, 255, 255, 60) : QColor(228, 228, 232);
    }
    return fill;
}

void KitButton::paintBorderedBezel(QPainter& painter, const QRectF& box,
                                   double cornerRadius) const {
    const bool dark = theme().appearance == Appearance::dark;
    const QPainterPath shape = continuousRoundedRect(box, cornerRadius);
    painter.fillPath(shape, controlFill());
    if (isHovered() && !isDown()) {
        painter.fillPath(
            shape, color(ColorToken::named(SystemColor::primary).withOpacity(dark ? 0.06 : 0.03)));
    }
    paintHairlineBorder(painter, box, cornerRadius,
                        dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 46));
}

void KitButton::focusInEvent(QFocusEvent* event) {
    const auto reason = event->reason();
    keyboardFocus_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                     reason == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
    update();
}

void KitButton::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

bool KitButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void KitButton::environmentChanged(const EnvironmentValues&) {
    update();
}

} // namespace larkvale
