#include "Components/Views/LeadingRevealEffect.h"

#include "Components/RevealGeometry.h"
#include "Components/Views/Painting.h"

#include <QEvent>
#include <QWidget>

namespace larkvale {

namespace Reveal {

QLinearGradient mask(const QRectF& contentRect, double progress) {
    const double end = contentRect.left() + RevealGeometry::maskEnd(contentRect.width(), progress);
    QLinearGradient gradient(end - RevealGeometry::feather, 0, end, 0);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::transparent);
    return gradient;
}

void paintRevealed(QPainter& painter, const QRectF& contentRect, double progress,
                   const std::function<void(QPainter&)>& content) {
    if (progress >= 1) {
        content(painter);
        return;
    }
    if (!(progress > 0)) {
        return;
    }
    PaintLayer layer(painter, contentRect);
    content(layer.painter());
    layer.maskWith(QBrush(mask(contentRect, progress)));
    layer.composite();
}

} // namespace Reveal

LeadingRevealEffect::LeadingRevealEffect(const ViewEnvironment& environment, QWidget& target,
                                         bool pending, Seconds duration, Seconds delay)
    : LayerEffect(&target), reveal_(
                                environment, [this] { update(); }, pending, duration, delay) {
    target.setGraphicsEffect(this);
    target.installEventFilter(this);
    if (target.isVisible()) {
        reveal_.appear();
    }
}

bool LeadingRevealEffect::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        reveal_.appear();
    }
    return QGraphicsEffect::eventFilter(watched, event);
}

LayerEffect::Look LeadingRevealEffect::look() const {
    const double progress = reveal_.progress();
    if (progress >= 1) {
        return Look::unchanged;
    }
    return progress > 0 ? Look::changed : Look::hidden;
}

void LeadingRevealEffect::changeLayer(QPainter& layer, const QRectF& content) {
    layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    layer.fillRect(content, Reveal::mask(content, reveal_.progress()));
}

} // namespace larkvale
