#include "Components/Views/HatchPattern.h"

#include "Components/Views/Accessibility.h"
#include "Components/Views/QtColor.h"

#include <QCache>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <cmath>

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

namespace {

// The lines as strokes of one path: exact under any transform, but Qt's rasterizer takes
// tens of milliseconds for a few hundred long antialiased diagonals.
void strokeHatch(QPainter& painter, const Rect& area, const QRectF& pixels, const QColor& color,
                 double spacing, double lineWidth) {
    painter.save();
    painter.setClipRect(pixels, Qt::IntersectClip);
    painter.fillRect(pixels, withOpacity(color, HatchGeometry::tintOpacity));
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

// How many periods of `period` device pixels make a whole number of pixels; 0 when none
// of the first few do (an odd display scale).
int wholePeriods(double period) {
    for (int n = 1; n <= 8; ++n) {
        const double pixels = period * n;
        if (pixels >= 1 && std::abs(pixels - std::round(pixels)) < 1e-6 && pixels <= 256) {
            return n;
        }
    }
    return 0;
}

// One square of the pattern in device pixels: the tint, and lines where x + y is a multiple
// of `period`, drawn with their neighbours across the edges so that tiles meet seamlessly.
QImage hatchTile(const QColor& color, double period, int periods, double lineWidth) {
    const int side = static_cast<int>(std::lround(period * periods));
    // Keyed by everything that shapes the pixels: a page repeats a handful of these.
    static QCache<QString, QImage> tiles(32);
    const QString key = color.name(QColor::HexArgb) + QLatin1Char('|') +
                        QString::number(period, 'g', 12) + QLatin1Char('|') +
                        QString::number(lineWidth, 'g', 12);
    if (const QImage* cached = tiles.object(key)) {
        return *cached;
    }
    auto* tile = new QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    tile->fill(withOpacity(color, HatchGeometry::tintOpacity));
    {
        QPainter painter(tile);
        painter.setRenderHint(QPainter::Antialiasing);
        // Each line x + y = c, from beyond one edge to beyond the other.
        QPainterPath lines;
        for (int k = -1; k <= 2 * periods + 1; ++k) {
            const double c = k * period;
            lines.moveTo(c + side, -side);
            lines.lineTo(c - side, side);
        }
        painter.strokePath(lines, QPen(withOpacity(color, HatchGeometry::lineOpacity), lineWidth,
                                       Qt::SolidLine, Qt::FlatCap));
    }
    tiles.insert(key, tile);
    return *tile;
}

} // namespace

void HatchPattern::draw(QPainter& painter, const QRectF& rect, const QColor& color, double spacing,
                        double lineWidth) {
    const Rect area{rect.x(), rect.y(), rect.width(), rect.height()};
    if (area.isEmpty()) {
        return;
    }
    const QTransform device = painter.deviceTransform();
    // Edges rounded to the nearest device pixel, so rectangles that meet share no pixel.
    const QRectF onDevice = device.mapRect(rect);
    const QRect pixels(QPoint(static_cast<int>(std::lround(onDevice.left())),
                              static_cast<int>(std::lround(onDevice.top()))),
                       QPoint(static_cast<int>(std::lround(onDevice.right())) - 1,
                              static_cast<int>(std::lround(onDevice.bottom())) - 1));
    const double scale = device.m11();
    const bool upright =
        device.type() <= QTransform::TxScale && scale > 0 && std::abs(device.m22() - scale) < 1e-9;
    const int periods =
        upright && spacing > 0 && std::isfinite(spacing) ? wholePeriods(spacing * scale) : 0;
    if (periods == 0) {
        const QRectF clip =
            device.type() <= QTransform::TxScale ? device.inverted().mapRect(QRectF(pixels)) : rect;
        strokeHatch(painter, area, clip, color, spacing, lineWidth);
        return;
    }
    // The same pixels as the strokes, from a tile filled in device pixels: lines lie where
    // x + y (in points) is the rectangle's bottom edge plus a multiple of the spacing, which
    // on the device is x + y = scale × maxY + dx + dy plus multiples of the period.
    const double period = spacing * scale;
    const QImage tile = hatchTile(color, period, periods, lineWidth * scale);
    const double offset = scale * area.maxY() + device.dx() + device.dy();
    const double side = tile.width();
    const double shift = offset - std::floor(offset / side) * side;
    painter.save();
    painter.resetTransform();
    // Back to the device's pixels, whatever scale the device itself applies.
    painter.setTransform(painter.deviceTransform().inverted());
    painter.setBrushOrigin(0, shift);
    painter.fillRect(pixels, QBrush(tile));
    painter.restore();
}

void HatchPattern::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter, QRectF(rect()), color(color_), spacing_, lineWidth_);
}

} // namespace larkvale
