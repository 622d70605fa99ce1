#include "Components/Views/LayerEffect.h"

namespace larkvale {

void LayerEffect::draw(QPainter* painter) {
    switch (look()) {
    case Look::unchanged:
        drawSource(painter);
        return;
    case Look::hidden:
        return;
    case Look::changed:
        break;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, NoPad);
    if (source.isNull()) {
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
