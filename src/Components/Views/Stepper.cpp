#include "Components/Views/Stepper.h"

#include "Components/SystemColor.h"
#include "Components/Views/KitButton.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"

#include <QPainter>
#include <limits>

namespace larkvale {

namespace {

/// One half of the stepper: a chevron pointing up or down.
class StepperArrow final : public KitButton {
public:
    StepperArrow(const ViewEnvironment& environment, bool up, QWidget* parent)
        : KitButton(environment, parent), up_(up) {
        setAutoRepeat(true);
        setAutoRepeatDelay(400);
        setAutoRepeatInterval(70);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(up ? QStringLiteral("Increase") : QStringLiteral("Decrease"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown()) {
            painter.fillRect(rect(),
                             color(ColorToken::named(SystemColor::primary).withOpacity(0.1)));
        }
        QColor tint = color(ColorToken::named(SystemColor::primary));
        if (!isEnabled()) {
            tint = color(ColorToken::named(SystemColor::tertiary));
        }
        const QPointF c = QRectF(rect()).center();
        const double half = 2.8;
        const double rise = up_ ? -1.5 : 1.5;
        QPainterPath chevron;
        chevron.moveTo(c.x() - half, c.y() - rise);
        chevron.lineTo(c.x(), c.y() + rise);
        chevron.lineTo(c.x() + half, c.y() - rise);
        QPen pen(tint, 1.4);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(chevron);
    }

private:
    bool up_;
};

} // namespace

Stepper::Stepper(const ViewEnvironment& environment, Binding<std::int64_t> value,
                 IntegerRange range, QWidget* parent)
    : ComponentWidget(environment, parent), value_(std::move(value)), range_(range),
      up_(new StepperArrow(environment, true, this)),
      down_(new StepperArrow(environment, false, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    up_->setGeometry(0, 0, static_cast<int>(width), static_cast<int>(height) / 2);
    down_->setGeometry(0, static_cast<int>(height) / 2, static_cast<int>(width),
                       static_cast<int>(height) / 2);
    up_->setAction([this] { step(+1); });
    down_->setAction([this] { step(-1); });
    observation_ = value_.observe([this](const std::int64_t&) { refresh(); });
    refresh();
}

QSize Stepper::sizeHint() const {
    return {static_cast<int>(width), static_cast<int>(height)};
}

void Stepper::refresh() {
    const std::int64_t current = value_.get();
    up_->setEnabled(current < range_.upper);
    down_->setEnabled(current > range_.lower);
}

void Stepper::step(int direction) {
    const std::int64_t current = value_.get();
    // Saturating: a step never wraps around the ends of the integers.
    std::int64_t next = current;
    if (direction > 0 && current < std::numeric_limits<std::int64_t>::max()) {
        next = current + 1;
    } else if (direction < 0 && current > std::numeric_limits<std::int64_t>::min()) {
        next = current - 1;
    }
    value_.set(range_.clamped(next));
    refresh();
    if (onStep_) {
        onStep_();
    }
}

void Stepper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const bool dark = theme().appearance == Appearance::dark;
    const QPainterPath shape = continuousRoundedRect(box, 4.5);
    painter.fillPath(shape, dark ? QColor(255, 255, 255, 36) : QColor(255, 255, 255));
    paintHairlineBorder(painter, box, 4.5, dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 46));
    const double scale = displayScale(painter);
    painter.fillRect(
        QRectF(box.left() + 3, box.center().y() - 0.5 / scale, box.width() - 6, 1 / scale),
        color(ColorToken::named(SystemColor::separator)));
}

} // namespace larkvale
