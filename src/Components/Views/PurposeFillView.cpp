#include "Components/Views/PurposeFillView.h"

#include "Components/Palette.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/HatchPattern.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"

#include <QPainterPath>
#include <QPen>
#include <cmath>

namespace larkvale {

PurposeFillView::PurposeFillView(const ViewEnvironment& environment, PurposeFill fill,
                                 QWidget* parent)
    : ComponentWidget(environment, parent), fill_(fill) {
    Accessibility::hide(*this);
}

void PurposeFillView::setFill(PurposeFill fill) {
    if (fill == fill_) {
        return;
    }
    fill_ = fill;
    update();
}

void PurposeFillView::paint(QPainter& painter, const QRectF& rect, const PurposeFill& fill,
                            const Theme& theme) {
    const QColor color = toQColor(Palette::color(fill), theme);
    if (fill.kind() == PurposeFill::Kind::unclear) {
        HatchPattern::draw(painter, rect, color);
    } else {
        painter.fillRect(rect, color);
    }
}

void PurposeFillView::paint(QPainter& painter, const QPainterPath& shape, const PurposeFill& fill,
                            const Theme& theme) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (fill.kind() == PurposeFill::Kind::unclear) {
        // The hatch is lines, not a brush: clip it to the shape in a layer for a soft edge.
        const QRectF bounds = shape.boundingRect();
        PaintLayer layer(painter, bounds);
        paint(layer.painter(), bounds, fill, theme);
        layer.maskWith(shape);
        layer.composite();
    } else {
        painter.fillPath(shape, toQColor(Palette::color(fill), theme));
    }
    painter.restore();
}

void PurposeFillView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), fill_, theme());
}

PurposeDot::PurposeDot(const ViewEnvironment& environment, PurposeFill fill, double diameter,
                       QWidget* parent)
    : ComponentWidget(environment, parent), fill_(fill), diameter_(diameter) {
    Accessibility::hide(*this);
    setFixedSize(sizeHint());
}

void PurposeDot::setFill(PurposeFill fill) {
    if (fill == fill_) {
        return;
    }
    fill_ = fill;
    update();
}

void PurposeDot::setDiameter(double diameter) {
    if (diameter == diameter_) {
        return;
    }
    diameter_ = diameter;
    setFixedSize(sizeHint());
    update();
}

QSize PurposeDot::sizeHint() const {
    const int side = static_cast<int>(std::ceil(diameter_));
    return {side, side};
}

void PurposeDot::paint(QPainter& painter, const QRectF& rect, const PurposeFill& fill,
                       const Theme& theme) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(rect);
    PurposeFillView::paint(painter, circle, fill, theme);
    if (fill.kind() == PurposeFill::Kind::unclear) {
        // The ring lies inside the disc's edge.
        const double inset = ringWidth / 2;
        painter.setPen(
            QPen(withOpacity(toQColor(Palette::unclear, theme), ringOpacity), ringWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(rect.adjusted(inset, inset, -inset, -inset));
    }
    painter.restore();
}

void PurposeDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double side = std::min<double>(diameter_, std::min(width(), height()));
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    paint(painter, square, fill_, theme());
}

} // namespace larkvale
