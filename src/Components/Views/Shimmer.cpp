#include "Components/Views/Shimmer.h"

#include "Components/Palette.h"
#include "Components/ShimmerGeometry.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"

#include <QLinearGradient>

namespace larkvale {

namespace Shimmer {

QRectF bandRect(const QRectF& contentRect, double phase) {
    const auto geometry = ShimmerGeometry::band(contentRect.width(), phase);
    return QRectF(contentRect.left() + geometry.offset, contentRect.top(), geometry.width,
                  contentRect.height())
        .intersected(contentRect);
}

QLinearGradient band(const QRectF& contentRect, double phase, const QColor& highlight) {
    const auto geometry = ShimmerGeometry::band(contentRect.width(), phase);
    const double left = contentRect.left() + geometry.offset;
    QLinearGradient gradient(left, 0, left + geometry.width, 0);
    // Clear white, not clear black: the band must not darken on its way to the highlight.
    QColor clear = highlight;
    clear.setAlpha(0);
    gradient.setColorAt(0, clear);
    gradient.setColorAt(0.5, highlight);
    gradient.setColorAt(1, clear);
    return gradient;
}

void paintOverContent(QPainter& painter, const QRectF& contentRect, double phase,
                      const QColor& highlight) {
    const QRectF area = bandRect(contentRect, phase);
    if (area.isEmpty()) {
        return;
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(area, band(contentRect, phase, highlight));
    painter.restore();
}

void paintShimmering(QPainter& painter, const QRectF& contentRect, double phase,
                     const QColor& highlight, const std::function<void(QPainter&)>& content) {
    if (bandRect(contentRect, phase).isEmpty()) {
        content(painter);
        return;
    }
    PaintLayer layer(painter, contentRect);
    content(layer.painter());
    paintOverContent(layer.painter(), contentRect, phase, highlight);
    layer.composite();
}

void paintPlaceholder(QPainter& painter, const QPainterPath& shape, const QRectF& contentRect,
                      double phase, const QColor& color, const QColor& highlight) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = bandRect(contentRect, phase);
    if (area.isEmpty()) {
        painter.fillPath(shape, color);
        painter.restore();
        return;
    }
    // The band's stretch, widened to whole device pixels so the two fills meet without a
    // seam; the band is clear at its ends, so the widening shows nothing.
    const QTransform device = painter.deviceTransform();
    const QRectF snapped = device.inverted().mapRect(QRectF(device.mapRect(area).toAlignedRect()));
    const QRectF bandArea(snapped.left(), contentRect.top() - 1, snapped.width(),
                          contentRect.height() + 2);

    // Either side of the band: the flat fill.
    const QRectF bounds = contentRect.adjusted(-1, -1, 1, 1);
    for (const QRectF& side :
         {QRectF(QPointF(bounds.left(), bounds.top()), QPointF(bandArea.left(), bounds.bottom())),
          QRectF(QPointF(bandArea.right(), bounds.top()),
                 QPointF(bounds.right(), bounds.bottom()))}) {
        if (side.width() > 0) {
            painter.save();
            painter.setClipRect(side, Qt::IntersectClip);
            painter.fillPath(shape, color);
            painter.restore();
        }
    }

    // Inside: the highlight masked by a fill of alpha a lights it in proportion a, which
    // is the fill's own colour moved toward the highlight by the highlight's alpha, at the
    // fill's alpha.
    auto mixed = [&](double strength) {
        const double f = strength * highlight.alphaF();
        QColor c;
        c.setRgbF(static_cast<float>(color.redF() + (highlight.redF() - color.redF()) * f),
                  static_cast<float>(color.greenF() + (highlight.greenF() - color.greenF()) * f),
                  static_cast<float>(color.blueF() + (highlight.blueF() - color.blueF()) * f),
                  color.alphaF());
        return c;
    };
    const auto geometry = ShimmerGeometry::band(contentRect.width(), phase);
    const double left = contentRect.left() + geometry.offset;
    QLinearGradient gradient(left, 0, left + geometry.width, 0);
    gradient.setColorAt(0, mixed(0));
    gradient.setColorAt(0.5, mixed(1));
    gradient.setColorAt(1, mixed(0));
    painter.setClipRect(bandArea, Qt::IntersectClip);
    painter.fillPath(shape, gradient);
    painter.restore();
}

} // namespace Shimmer

ShimmerEffect::ShimmerEffect(const ViewEnvironment& environment, QWidget& target, bool active)
    : LayerEffect(&target), environment_(environment),
      driver_(
          environment, [this] { update(); }, active) {
    target.setGraphicsEffect(this);
}

LayerEffect::Look ShimmerEffect::look() const {
    return driver_.isShowing() ? Look::changed : Look::unchanged;
}

void ShimmerEffect::changeLayer(QPainter& layer, const QRectF& content) {
    Shimmer::paintOverContent(layer, content, driver_.phase(),
                              toQColor(Palette::shimmerHighlight, environment_.theme()));
}

ShimmerPlaceholder::ShimmerPlaceholder(const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent), driver_(environment, [this] { frame(); }) {
    Accessibility::hide(*this);
}

void ShimmerPlaceholder::frame() {
    const QRect band = driver_.isShowing() ? Shimmer::bandRect(QRectF(rect()), driver_.phase())
                                                 .toAlignedRect()
                                                 .adjusted(-1, 0, 1, 0)
                                           : QRect();
    const QRect dirty = band.united(lastBand_);
    lastBand_ = band;
    if (!dirty.isEmpty()) {
        update(dirty);
    }
}

void ShimmerPlaceholder::setCornerRadius(double radius) {
    if (radius == cornerRadius_) {
        return;
    }
    cornerRadius_ = radius;
    update();
}

void ShimmerPlaceholder::paint(QPainter& painter, const QRectF& rect, double cornerRadius,
                               const Theme& theme, const ShimmerDriver& driver) {
    const QPainterPath block = continuousRoundedRect(rect, cornerRadius);
    const QColor fill = toQColor(Palette::placeholder, theme);
    if (!driver.isShowing()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(block, fill);
        painter.restore();
        return;
    }
    Shimmer::paintPlaceholder(painter, block, rect, driver.phase(), fill,
                              toQColor(Palette::shimmerHighlight, theme));
}

void ShimmerPlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), cornerRadius_, theme(), driver_);
}

} // namespace larkvale
