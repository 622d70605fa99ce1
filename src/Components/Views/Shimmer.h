#pragma once

#include "Components/ShimmerDriver.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/LayerEffect.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <functional>

namespace larkvale {

/// Painting of the loading shimmer's band.
namespace Shimmer {

/// The band's gradient for content spanning `contentRect` at `phase`: clear, the
/// highlight, clear, across the band's width.
QLinearGradient band(const QRectF& contentRect, double phase, const QColor& highlight);

/// The part of `contentRect` the band covers at `phase` (empty between sweeps).
QRectF bandRect(const QRectF& contentRect, double phase);

/// Lights whatever `painter` (a layer) already holds, in proportion to its opacity and
/// never outside it.
void paintOverContent(QPainter& painter, const QRectF& contentRect, double phase,
                      const QColor& highlight);

/// Paints `content` (drawn in the painter's coordinates within `contentRect`) with the band
/// over it, masked by it.
void paintShimmering(QPainter& painter, const QRectF& contentRect, double phase,
                     const QColor& highlight, const std::function<void(QPainter&)>& content);

/// Fills `shape` (within `contentRect`) with the flat `color` and the band over it, masked
/// by it: the same pixels as paintShimmering() of that fill, without a layer, because
/// over one flat colour the masked band is itself a gradient of that colour.
void paintPlaceholder(QPainter& painter, const QPainterPath& shape, const QRectF& contentRect,
                      double phase, const QColor& color, const QColor& highlight);

} // namespace Shimmer

/// The shimmer laid over any widget (and its children) while it is active: the band lights
/// the widget's opaque pixels only. Clicks and hover pass through to the widget.
class ShimmerEffect : public LayerEffect {
    Q_OBJECT

public:
    /// Installs itself on `target`.
    ShimmerEffect(const ViewEnvironment& environment, QWidget& target, bool active = true);

    void setActive(bool active) { driver_.setActive(active); }
    bool isActive() const { return driver_.isActive(); }
    const ShimmerDriver& driver() const { return driver_; }

protected:
    Look look() const override;
    void changeLayer(QPainter& layer, const QRectF& content) override;

private:
    const ViewEnvironment& environment_;
    ShimmerDriver driver_;
};

/// A loading placeholder: a rounded block of the placeholder tint that shimmers while
/// active (not under Reduce Motion). Decoration: hidden from accessibility.
class ShimmerPlaceholder : public ComponentWidget {
    Q_OBJECT

public:
    ShimmerPlaceholder(const ViewEnvironment& environment, QWidget* parent = nullptr);

    void setActive(bool active) { driver_.setActive(active); }
    void setCornerRadius(double radius);
    const ShimmerDriver& driver() const { return driver_; }

    /// The block and, when showing, its band, over `rect`.
    static void paint(QPainter& painter, const QRectF& rect, double cornerRadius,
                      const Theme& theme, const ShimmerDriver& driver);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void frame();

    double cornerRadius_ = 6;
    // Where the band was last painted: a frame repaints only what the band leaves and
    // enters, not the whole block.
    QRect lastBand_;
    ShimmerDriver driver_;
};

} // namespace larkvale
