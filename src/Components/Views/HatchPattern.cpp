#include "Components/Views/HatchPattern.h"

#include "Components/Views/Accessibility.h"
#include "Components/Views/QtColor.h"

#include <QPainterPath>
#include <QPen>

namespace larkvale {

HatchPattern::HatchPattern(const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent) {
    Accessibility::hide(*this);
}

void HatchPattern::setColor(const ColorToken& color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    update();
}

void HatchPattern::setSpacing(double spacing) {
    if (spacing == spacing_) {
        return;
    }
    spacing_ = spacing;
    update();
}

void HatchPattern::setLineWidth(double lineWidth) {
    if (lineWidth == lineWidth_) {
        return;
    }
    lineWidth_ = lineWidth;
    update();
}

void HatchPattern::draw(QPainter& painter, const QRectF& rect, const QColor& color, double spacing,
                        double lineWidth) {
    const Rect area{rect.x(), rect.y(), rect.width(), rect.height()};
    if (area.isEmpty()) {
        return;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, withOpacity(color, HatchGeometry::tintOpacity));
    const auto segments = HatchGeometry::segments(area, spacing, lineWidth);
    if (!segments.empty()) {
        QPainterPath path;
        for (const auto& segment : segments) {
            path.moveTo(segment.from.x, segment.from.y);
            path.lineTo(segment.to.x, segment.to.y);
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(path, QPen(withOpacity(color, HatchGeometry::lineOpacity), lineWidth,
                                      Qt::SolidLine, Qt::FlatCap));
    }
    painter.restore();
}

void HatchPattern::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter, QRectF(rect()), color(color_), spacing_, lineWidth_);
}

} // namespace larkvale
