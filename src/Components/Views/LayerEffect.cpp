#include "Components/Views/LayerEffect.h"

namespace larkvale {

QPixmap PixmapEffect::devicePixmap(QPoint& offset) const {
    if (sourceBoundingRect(Qt::DeviceCoordinates).toAlignedRect().isEmpty()) {
        return {};
    }
    return sourcePixmap(Qt::DeviceCoordinates, &offset, NoPad);
}

void LayerEffect::draw(QPainter* painter) {
    const Look shown = look();
    if (shown == Look::hidden) {
        return;
    }
    QPoint offset;
    const QPixmap source = devicePixmap(offset);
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
