#include "Components/Views/AuroraBackground.h"

#include "Components/AuroraGeometry.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"

#include <QPainter>
#include <QRadialGradient>

namespace larkvale {

AuroraBackground::AuroraBackground(const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(static_cast<int>(AuroraGeometry::height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Accessibility::hide(*this);
}

QSize AuroraBackground::sizeHint() const {
    return {640, static_cast<int>(AuroraGeometry::height)};
}

void AuroraBackground::paint(QPainter& painter, const QRectF& rect, const Theme& theme) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    // One layer at the group's opacity: where glows overlap they add up first, and only the
    // sum is faded, as a group is.
    {
        PaintLayer layer(painter, rect);
        QPainter& glows = layer.painter();
        glows.setRenderHint(QPainter::Antialiasing);
        glows.setPen(Qt::NoPen);
        for (const auto& glow : AuroraGeometry::glows(rect.width())) {
            const QPointF centre(rect.left() + glow.center.x, rect.top() + glow.center.y);
            const double radius = glow.diameter / 2;
            const QColor colour = toQColor(glow.color, theme);
            QRadialGradient gradient(centre, radius);
            for (std::size_t i = 0; i < AuroraGeometry::stopOpacities.size(); ++i) {
                gradient.setColorAt(
                    static_cast<double>(i) /
                        static_cast<double>(AuroraGeometry::stopOpacities.size() - 1),
                    withOpacity(colour, AuroraGeometry::stopOpacities[i]));
            }
            glows.setOpacity(glow.opacity);
            glows.setBrush(gradient);
            glows.drawEllipse(centre, radius, radius);
        }
        painter.setOpacity(painter.opacity() * AuroraGeometry::groupOpacity);
        layer.composite();
    }
    painter.restore();
}

void AuroraBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), theme());
}

} // namespace larkvale
