#include "Components/Views/Switch.h"

#include "Components/SystemColor.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"

#include <QKeyEvent>
#include <QPainter>

namespace larkvale {

namespace {

const Animation slide{TimingCurve::easeInOut(), Seconds(0.16)};

} // namespace

Switch::Switch(const ViewEnvironment& environment, QWidget* parent)
    : KitButton(environment, parent), knob_(environment, MotionKind::toggle, [this] { update(); }) {
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Switch::sizeHint() const {
    return {static_cast<int>(trackWidth), static_cast<int>(trackHeight)};
}

void Switch::checkStateSet() {
    KitButton::checkStateSet();
    // Set from outside (a binding following its owner) it jumps; a click slides.
    follow(toggling_);
}

void Switch::nextCheckState() {
    toggling_ = true;
    KitButton::nextCheckState();
    toggling_ = false;
}

void Switch::follow(bool animated) {
    const double target = isChecked() ? 1 : 0;
    if (animated && isVisible()) {
        knob_.animate(target, slide);
    } else {
        knob_.jump(target);
    }
    update();
}

void Switch::keyPressEvent(QKeyEvent* event) {
    const bool on = isChecked();
    if ((event->key() == Qt::Key_Right && !on) || (event->key() == Qt::Key_Left && on)) {
        click();
        return;
    }
    KitButton::keyPressEvent(event);
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = theme().appearance == Appearance::dark;
    const QRectF track(0, (height() - trackHeight) / 2, trackWidth, trackHeight);
    const QPainterPath shape = continuousRoundedRect(track, trackHeight / 2);
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }

    const double position = knob_.value();
    const QColor off = dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 28);
    QColor on = toQColor(theme().accent);
    // The off colour turns into the accent as the knob travels.
    QColor fill;
    fill.setRgbF(static_cast<float>(off.redF() + (on.redF() - off.redF()) * position),
                 static_cast<float>(off.greenF() + (on.greenF() - off.greenF()) * position),
                 static_cast<float>(off.blueF() + (on.blueF() - off.blueF()) * position),
                 static_cast<float>(off.alphaF() + (on.alphaF() - off.alphaF()) * position));
    if (isDown()) {
        fill = fill.darker(110);
    }
    painter.fillPath(shape, fill);
    paintHairlineBorder(painter, track, trackHeight / 2, QColor(0, 0, 0, dark ? 40 : 18));
    paintFocusRing(painter, shape, 1.5);

    const double inset = 1.5;
    const double diameter = trackHeight - 2 * inset;
    const double travel = trackWidth - 2 * inset - diameter;
    const QRectF knob(track.left() + inset + travel * position, track.top() + inset, diameter,
                      diameter);
    // A soft shadow lifts the knob off the track.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, dark ? 70 : 38));
    painter.drawEllipse(knob.translated(0, 0.6).adjusted(-0.4, -0.4, 0.4, 0.4));
    painter.setBrush(dark && !isChecked() ? QColor(214, 214, 218) : QColor(255, 255, 255));
    painter.drawEllipse(knob);
}

} // namespace larkvale
