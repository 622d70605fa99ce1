#include "Components/Views/Spinner.h"

#include "Components/SystemColor.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/QtColor.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace larkvale {

Spinner::Spinner(const ViewEnvironment& environment, double side, QWidget* parent)
    : ComponentWidget(environment, parent), side_(side) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Accessibility::hide(*this);
}

QSize Spinner::sizeHint() const {
    const int pixels = static_cast<int>(std::ceil(side_));
    return {pixels, pixels};
}

void Spinner::setSpinning(bool spinning) {
    if (spinning != spinning_) {
        spinning_ = spinning;
        follow();
    }
}

void Spinner::showEvent(QShowEvent* event) {
    ComponentWidget::showEvent(event);
    follow();
}

void Spinner::hideEvent(QHideEvent* event) {
    ComponentWidget::hideEvent(event);
    follow();
}

void Spinner::follow() {
    if (!(spinning_ && isVisible())) {
        frames_.cancel();
        return;
    }
    if (frames_.isActive()) {
        return;
    }
    frames_ = environment().frames().subscribe([this](Seconds now) {
        // Stepped, like a physical dial: one spoke every twelfth of a turn.
        const auto step = static_cast<long long>(std::floor(now.count() * turnsPerSecond * spokes));
        const int leading = static_cast<int>(step % spokes);
        if (leading != leading_) {
            leading_ = leading;
            update();
        }
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // A 16-point small spinner at 0.75 in its frame: 12 of 14 points.
    const double radius = std::min(width(), height()) / 2.0 * (12.0 / 14.0);
    const double inner = radius * 0.45;
    const double width = std::max(1.0, radius * 0.2);
    const QColor tint = color(ColorToken::named(SystemColor::primary));
    for (int i = 0; i < spokes; ++i) {
        // The leading spoke is darkest; those behind it fade out.
        const int behind = (leading_ - i + spokes) % spokes;
        const double strength = 1.0 - 0.75 * behind / (spokes - 1);
        const double angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        QPen pen(withOpacity(tint, strength * 0.85), width);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(centre + direction * inner, centre + direction * (radius - width / 2));
    }
}

} // namespace larkvale
