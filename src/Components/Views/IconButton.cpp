#include "Components/Views/IconButton.h"

#include "Components/SystemColor.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/Symbol.h"

#include <QPainter>
#include <cmath>

namespace larkvale {

IconButton::IconButton(const ViewEnvironment& environment, const QString& systemImage,
                       const QString& help, std::function<void()> action, QWidget* parent)
    : KitButton(environment, parent), systemImage_(systemImage),
      symbolColor_(ColorToken::named(SystemColor::secondary)) {
    setHelp(help);
    setAction(std::move(action));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
}

void IconButton::setSystemImage(const QString& name) {
    if (name != systemImage_) {
        systemImage_ = name;
        update();
    }
}

void IconButton::setHelp(const QString& help) {
    if (help != toolTip()) {
        setToolTip(help);
    }
    if (help != accessibleName()) {
        setAccessibleName(help);
    }
}

void IconButton::setSymbolSide(double side) {
    if (side != symbolSide_) {
        symbolSide_ = side;
        updateGeometry();
        update();
    }
}

void IconButton::setHitTarget(double side) {
    if (hitTarget_ != side) {
        hitTarget_ = side;
        updateGeometry();
        update();
    }
}

void IconButton::setSymbolColor(const ColorToken& color) {
    if (!(color == symbolColor_)) {
        symbolColor_ = color;
        update();
    }
}

QSize IconButton::sizeHint() const {
    const int side = static_cast<int>(std::ceil(hitTarget_.value_or(symbolSide_ + 7)));
    return {side, side};
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const bool dark = theme().appearance == Appearance::dark;
    // A soft round backing while hovered or pressed: the only sign a plain button is one.
    if (isHovered() || isDown()) {
        const double side = std::min(box.width(), box.height());
        const QRectF backing(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        const double strength = isDown() ? 0.14 : 0.07;
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(
            ColorToken::named(SystemColor::primary).withOpacity(dark ? strength * 1.4 : strength)));
        painter.drawRoundedRect(backing, 5, 5);
    }
    const QPainterPath ring = continuousRoundedRect(box, 5);
    paintFocusRing(painter, ring);

    QColor tint = color(symbolColor_);
    if (!isEnabled()) {
        tint = color(ColorToken::named(SystemColor::quaternary));
        tint.setAlphaF(std::min(1.0F, tint.alphaF() * 1.6F));
    }
    const QRectF symbol(box.center().x() - symbolSide_ / 2, box.center().y() - symbolSide_ / 2,
                        symbolSide_, symbolSide_);
    Symbols::paint(painter, symbol, systemImage_, tint);
}

} // namespace larkvale
