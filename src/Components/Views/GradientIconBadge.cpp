#include "Components/Views/GradientIconBadge.h"

#include "Components/IconBadgeGeometry.h"
#include "Components/Palette.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/Symbol.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace larkvale {

GradientIconBadge::GradientIconBadge(const ViewEnvironment& environment, const QString& systemImage,
                                     double size, QWidget* parent)
    : ComponentWidget(environment, parent), systemImage_(systemImage), size_(size) {
    setFixedSize(sizeHint());
    Accessibility::hide(*this);
    // The shadow lies outside the badge's square, which only an effect may draw into.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    QColor orange = color(Palette::highlightGradient[1]);
    orange.setAlphaF(static_cast<float>(IconBadgeGeometry::shadowOpacity));
    shadow->setColor(orange);
    shadow->setBlurRadius(2 * IconBadgeGeometry::shadowRadius);
    shadow->setOffset(0, IconBadgeGeometry::shadowOffsetY);
    setGraphicsEffect(shadow);
}

void GradientIconBadge::setSystemImage(const QString& name) {
    if (name != systemImage_) {
        systemImage_ = name;
        update();
    }
}

QSize GradientIconBadge::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void GradientIconBadge::paint(QPainter& painter, const QRectF& rect, const QString& systemImage,
                              const Theme& theme) {
    const double size = std::min(rect.width(), rect.height());
    const double radius = IconBadgeGeometry::cornerRadius(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, toQColor(Palette::highlightGradient[0], theme));
    gradient.setColorAt(1, toQColor(Palette::highlightGradient[1], theme));
    painter.fillPath(continuousRoundedRect(rect, radius), gradient);
    const double side = IconBadgeGeometry::symbolPoints(size);
    Symbols::paint(painter,
                   QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side),
                   systemImage, Qt::white);
    // The sheen: one point wide, inside the edge.
    QPen pen(toQColor(Palette::sheen, theme), 1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
    painter.restore();
}

void GradientIconBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(0, 0, size_, size_), systemImage_, theme());
}

} // namespace larkvale
