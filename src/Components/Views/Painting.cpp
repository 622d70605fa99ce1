#include "Components/Views/Painting.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace larkvale {

double displayScale(const QPainter& painter) {
    // From the transform, not the device: a widget rendered into a 2x image paints through
    // its own painter, whose device is the widget, yet lands on the image's pixels.
    const QTransform device = painter.deviceTransform();
    const double scale = std::hypot(device.m11(), device.m12());
    return scale > 0 ? scale : 1.0;
}

void fillInBands(QPainter& painter, const QRectF& rect, const QBrush& brush) {
    // The engine goes parallel from about 96 spans (rows) in one blend.
    constexpr double bandRows = 80;
    const double band = bandRows / displayScale(painter);
    for (double top = rect.top(); top < rect.bottom(); top += band) {
        painter.fillRect(
            QRectF(rect.left(), top, rect.width(), std::min(band, rect.bottom() - top)), brush);
    }
}

QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    const QRectF r = rect.normalized();
    const double limit = std::min(r.width(), r.height()) / 2;
    if (!(radius > 0) || !(limit > 0)) {
        path.addRect(r);
        return path;
    }
    // Each corner is a quarter superellipse reaching 1.28 radii along both edges. Its
    // exponent (2.67) puts the curve's middle where a circle of `radius` would be, and
    // unlike the circle it leaves the straight edges with no curvature, so the corner
    // eases in instead of starting with a kink in the light.
    constexpr double reachFactor = 1.28;
    constexpr double exponent = 2.67;
    constexpr int steps = 16;
    const double reach = std::min(radius * reachFactor, limit);
    auto corner = [&](QPointF c, QPointF in, QPointF out) {
        // `in` points from the corner back along the edge we arrive on, `out` along the
        // edge we leave on.
        for (int i = 0; i <= steps; ++i) {
            const double theta = std::numbers::pi / 2 * i / steps;
            const double a = 1 - std::pow(std::cos(theta), 2 / exponent);
            const double b = 1 - std::pow(std::sin(theta), 2 / exponent);
            path.lineTo(c + in * (reach * b) + out * (reach * a));
        }
    };
    const QPointF right(1, 0);
    const QPointF down(0, 1);
    path.moveTo(r.topLeft() + right * reach);
    corner(r.topRight(), -right, down);
    corner(r.bottomRight(), -down, -right);
    corner(r.bottomLeft(), right, -down);
    corner(r.topLeft(), down, right);
    path.closeSubpath();
    return path;
}

PaintLayer::PaintLayer(QPainter& target, const QRectF& bounds) : target_(target) {
    const QTransform device = target.deviceTransform();
    deviceRect_ = device.mapRect(bounds).toAlignedRect();
    image_ =
        QImage(deviceRect_.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    painter_.begin(&image_);
    painter_.setRenderHints(target.renderHints());
    painter_.setTransform(device * QTransform::fromTranslate(-deviceRect_.x(), -deviceRect_.y()));
    painter_.setFont(target.font());
    painter_.setPen(target.pen());
}

PaintLayer::~PaintLayer() {
    composite();
}

void PaintLayer::maskWith(const QPainterPath& shape) {
    QImage mask(image_.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.setTransform(painter_.transform());
        maskPainter.fillPath(shape, Qt::black);
    }
    painter_.save();
    painter_.resetTransform();
    painter_.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter_.drawImage(0, 0, mask);
    painter_.restore();
}

void PaintLayer::maskWith(const QBrush& brush) {
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter_.fillRect(painter_.transform().inverted().mapRect(QRectF(image_.rect())), brush);
    painter_.restore();
}

void PaintLayer::composite() {
    if (composited_) {
        return;
    }
    composited_ = true;
    painter_.end();
    if (deviceRect_.isEmpty()) {
        return;
    }
    target_.save();
    // Without a world transform only the device's own scale (and a widget's offset in its
    // window) remain, so the layer lands on the pixels it was drawn for.
    target_.resetTransform();
    const QTransform device = target_.deviceTransform();
    image_.setDevicePixelRatio(displayScale(target_));
    const QPointF at = device.inverted().map(QPointF(deviceRect_.topLeft()));
    target_.drawImage(at, image_);
    target_.restore();
}

} // namespace larkvale
