#include "Components/Views/LayerEffect.h"

namespace larkvale {

void LayerEffect::draw(QPainter* painter) {
    const Look shown = look();
    if (shown == Look::hidden) {
        return;
    }
    // Even unchanged, the widget goes through its pixmap: drawSource() on a painter other
    // than the window's (QWidget::render into an image) adds the widget's offset twice.
    // A widget with no area yet (laid out later, or collapsed) has nothing to draw, and
    // asking Qt for its pixmap only warns about an inactive painter.
    if (sourceBoundingRect(Qt::DeviceCoordinates).toAlignedRect().isEmpty()) {
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, NoPad);
    if (source.isNull()) {
        return;
    }
    if (shown == Look::unchanged) {
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->drawPixmap(offset, source);
        painter->restore();
        return;
    }
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double ratio = source.devicePixelRatio();
    image.setDevicePixelRatio(ratio);
    {
        QPainter layer(&image);
        changeLayer(layer, QRectF(0, 0, image.width() / ratio, image.height() / ratio));
    }
    // The offset is in device coordinates: drawn without the world transform.
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, image);
    painter->restore();
}

} // namespace larkvale
