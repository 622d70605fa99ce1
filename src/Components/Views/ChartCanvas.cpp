#include "Components/Views/ChartCanvas.h"

#include "Components/AccessibilityText.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/QtText.h"
#include "Components/Views/TextFonts.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <cmath>

namespace larkvale {

namespace {

// Legend rows are as tall as their text or swatch.
double legendRowHeight(const QFontMetricsF& metrics) {
    return std::max(metrics.height(), ChartLayout::legendSwatch);
}

struct Measured {
    ChartLayout::Frame frame;
    ChartLayout::LegendPlacement legend;
    std::vector<double> legendWidths;
};

Measured measure(const ChartScene& scene, const QSizeF& size) {
    const QFontMetricsF axis(TextFonts::font(ChartCanvas::axisStyle));
    const QFontMetricsF legendText(TextFonts::font(ChartCanvas::legendStyle));
    Measured result;
    ChartLayout::Metrics metrics;
    metrics.width = size.width();
    metrics.height = size.height();
    metrics.labelHeight = axis.height();
    metrics.yLabelWidth = axis.horizontalAdvance(qText(scene.y.labelRoom));
    for (const auto& mark : scene.y.marks) {
        metrics.yLabelWidth =
            std::max(metrics.yLabelWidth, axis.horizontalAdvance(qText(mark.label)));
    }
    for (const auto& entry : scene.legend) {
        result.legendWidths.push_back(legendText.horizontalAdvance(qText(entry.label)));
    }
    result.legend =
        ChartLayout::legend(result.legendWidths, legendRowHeight(legendText), size.width());
    metrics.legendHeight = result.legend.height;
    result.frame = ChartLayout::frame(metrics);
    return result;
}

// Device-pixel rounding, so that stacked pieces and neighbouring bars meet without a seam.
struct Snap {
    double scale;
    double operator()(double v) const { return std::round(v * scale) / scale; }
    double up(double v) const { return std::ceil(v * scale - 1e-6) / scale; }
    double down(double v) const { return std::floor(v * scale + 1e-6) / scale; }
    // The centre of the device pixel row or column holding v: one-pixel lines stay crisp.
    double line(double v) const { return (std::floor(v * scale) + 0.5) / scale; }
};

QRectF snapped(const Snap& snap, double x0, double y0, double x1, double y1) {
    const QRectF r = QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized();
    return QRectF(QPointF(snap(r.left()), snap(r.top())),
                  QPointF(snap(r.right()), snap(r.bottom())));
}

QPainterPath topRounded(const QRectF& outline, double radius) {
    // Round the top corners only: a fully rounded shape reaching below the outline, cut to it.
    QPainterPath rounded = continuousRoundedRect(
        outline.adjusted(0, 0, 0, std::min(outline.width(), 2 * radius)), radius);
    QPainterPath box;
    box.addRect(outline);
    return rounded.intersected(box);
}

// Only a bar's rounded ends take the antialiased path; its straight middle is filled in
// bands (fillInBands), as are the gridlines.
// Continuous corners reach a little further along the edge than their radius.
constexpr double cornerReach = 1.3;

// `shape`, which lies in `r` and is rounded only within `topCap` of r's top and
// `bottomCap` of its bottom.
void fillRounded(QPainter& painter, const QPainterPath& shape, const QRectF& r, double topCap,
                 double bottomCap, const QColor& color, const Snap& snap) {
    const double bodyTop = std::min(r.bottom(), snap.up(r.top() + std::max(0.0, topCap)));
    const double bodyBottom = std::max(bodyTop, snap.down(r.bottom() - std::max(0.0, bottomCap)));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const QRectF& end :
         {QRectF(QPointF(r.left(), r.top()), QPointF(r.right(), bodyTop)),
          QRectF(QPointF(r.left(), bodyBottom), QPointF(r.right(), r.bottom()))}) {
        if (!end.isEmpty()) {
            QPainterPath cut;
            cut.addRect(end);
            painter.fillPath(shape.intersected(cut), color);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    fillInBands(painter, QRectF(QPointF(r.left(), bodyTop), QPointF(r.right(), bodyBottom)), color);
}

// Translucent lines, each pixel blended once: a vertical line leaves out the rows of the
// horizontal ones it crosses (`xs`, `ys` are the lines' pixel centres).
void paintGrid(QPainter& painter, const std::vector<double>& xs, std::vector<double> ys,
               const QRectF& plot, double verticalBottom, const QColor& color, const Snap& snap) {
    const double pixel = 1 / snap.scale;
    std::sort(ys.begin(), ys.end());
    for (const double y : ys) {
        painter.fillRect(QRectF(plot.left(), y - pixel / 2, plot.width(), pixel), color);
    }
    for (const double x : xs) {
        double top = plot.top();
        for (const double y : ys) {
            if (y - pixel / 2 > top) {
                fillInBands(painter, QRectF(x - pixel / 2, top, pixel, y - pixel / 2 - top), color);
            }
            top = std::max(top, y + pixel / 2);
        }
        if (verticalBottom > top) {
            fillInBands(painter, QRectF(x - pixel / 2, top, pixel, verticalBottom - top), color);
        }
    }
}

void paintRects(QPainter& painter, const ChartScene& scene, const QRectF& plot, const Snap& snap,
                const Theme& theme) {
    painter.save();
    painter.setClipRect(plot, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    auto x = [&](double v) { return ChartLayout::map(scene.x, v, plot.left(), plot.right()); };
    auto y = [&](double v) { return ChartLayout::map(scene.y, v, plot.bottom(), plot.top()); };
    for (const auto& mark : scene.rects) {
        const QColor color = withOpacity(toQColor(mark.color, theme), mark.opacity);
        const QRectF r = snapped(snap, x(mark.x0), y(mark.y0), x(mark.x1), y(mark.y1));
        if (r.isEmpty()) {
            continue;
        }
        const double reach = cornerReach * mark.cornerRadius;
        if (mark.corners == ChartCorners::square || !(mark.cornerRadius > 0)) {
            fillInBands(painter, r, color);
            continue;
        }
        if (mark.corners == ChartCorners::all) {
            fillRounded(painter, continuousRoundedRect(r, mark.cornerRadius), r, reach, reach,
                        color, snap);
            continue;
        }
        const double top = y(mark.y1);
        const auto outline = ChartLayout::roundedBarTop(
            Rect{r.x(), top, r.width(), y(mark.y0) - top}, mark.cornerRadius, mark.y0, mark.y1,
            mark.barTop.value_or(mark.y1));
        if (!outline) {
            fillInBands(painter, r, color);
            continue;
        }
        const QRectF bar =
            snapped(snap, outline->minX(), outline->minY(), outline->maxX(), outline->maxY());
        QPainterPath piece;
        piece.addRect(r);
        fillRounded(painter, piece.intersected(topRounded(bar, mark.cornerRadius)), r,
                    bar.top() + reach - r.top(), 0, color, snap);
    }
    painter.restore();
}

void paintLines(QPainter& painter, const ChartScene& scene, const QRectF& plot,
                const Theme& theme) {
    if (scene.lines.empty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Dots on the plot's edges stay whole; lines beyond a fixed domain do not run off.
    double margin = 0;
    for (const auto& line : scene.lines) {
        margin = std::max(margin, std::max(line.dotDiameter, line.width));
    }
    painter.setClipRect(plot.adjusted(-margin, -margin, margin, margin), Qt::IntersectClip);
    for (const auto& line : scene.lines) {
        const QColor color = withOpacity(toQColor(line.color, theme), line.opacity);
        std::vector<Point> mapped;
        mapped.reserve(line.points.size());
        for (const auto& point : line.points) {
            mapped.push_back(Point{ChartLayout::map(scene.x, point.x, plot.left(), plot.right()),
                                   ChartLayout::map(scene.y, point.y, plot.bottom(), plot.top())});
        }
        const auto curve = ChartLayout::smoothCurve(mapped);
        if (!curve.empty()) {
            QPainterPath path(QPointF(curve.front().from.x, curve.front().from.y));
            for (const auto& piece : curve) {
                path.cubicTo(piece.control1.x, piece.control1.y, piece.control2.x, piece.control2.y,
                             piece.to.x, piece.to.y);
            }
            QPen pen(color, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            pen.setMiterLimit(10);
            painter.strokePath(path, pen);
        }
        if (line.dotDiameter > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            const double r = line.dotDiameter / 2;
            for (const auto& point : mapped) {
                painter.drawEllipse(QPointF(point.x, point.y), r, r);
            }
        }
    }
    painter.restore();
}

} // namespace

ChartCanvas::ChartCanvas(const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Accessibility::combine(*this, QString(), QAccessible::Chart);
}

void ChartCanvas::setScene(ChartScene scene) {
    if (scene == scene_) {
        return;
    }
    const bool resized = scene.height != scene_.height;
    scene_ = std::move(scene);
    std::vector<std::string> spoken{scene_.overlay};
    for (const auto& entry : scene_.legend) {
        spoken.push_back(entry.label);
    }
    Accessibility::combine(*this, qText(AccessibilityText::combined(spoken)), QAccessible::Chart);
    if (resized) {
        updateGeometry();
    }
    update();
}

QSize ChartCanvas::sizeHint() const {
    return QSize(480, static_cast<int>(std::ceil(scene_.height)));
}

QSize ChartCanvas::minimumSizeHint() const {
    return QSize(120, static_cast<int>(std::ceil(scene_.height)));
}

ChartLayout::Frame ChartCanvas::frame(const ChartScene& scene, const QSizeF& size) {
    return measure(scene, size).frame;
}

void ChartCanvas::paint(QPainter& painter, const QRectF& bounds, const ChartScene& scene,
                        const Theme& theme) {
    painter.save();
    painter.translate(bounds.topLeft());
    const Measured measured = measure(scene, bounds.size());
    const auto& f = measured.frame;
    const QRectF plot(f.plot.x, f.plot.y, f.plot.width, f.plot.height);
    const Snap snap{displayScale(painter)};
    const QFont axisFont = TextFonts::font(axisStyle);
    const QFontMetricsF axisMetrics(axisFont);
    const QColor secondary = toQColor(*axisStyle.color, theme);

    // Gridlines: one device pixel, on whole pixels.
    std::vector<double> markX;
    for (const auto& mark : scene.x.marks) {
        markX.push_back(
            snap.line(ChartLayout::map(scene.x, mark.value, plot.left(), plot.right())));
    }
    std::vector<double> markY;
    for (const auto& mark : scene.y.marks) {
        markY.push_back(
            snap.line(ChartLayout::map(scene.y, mark.value, plot.bottom(), plot.top())));
    }
    paintGrid(painter, markX, markY, plot,
              plot.bottom() + (scene.x.ticks ? ChartLayout::tickLength : 0),
              toQColor(ColorToken::named(SystemColor::separator), theme), snap);

    paintRects(painter, scene, plot, snap, theme);
    paintLines(painter, scene, plot, theme);

    // Labels.
    painter.setFont(axisFont);
    painter.setPen(secondary);
    std::vector<double> widths;
    for (const auto& mark : scene.x.marks) {
        widths.push_back(mark.label.empty() ? 0 : axisMetrics.horizontalAdvance(qText(mark.label)));
    }
    const auto placed =
        ChartLayout::placeLabels(markX, widths, scene.x.anchor, plot.left(), plot.right());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i]) {
            painter.drawText(QPointF(*placed[i], f.xLabelY + axisMetrics.ascent()),
                             qText(scene.x.marks[i].label));
        }
    }
    for (std::size_t i = 0; i < scene.y.marks.size(); ++i) {
        painter.drawText(
            QPointF(f.yLabelX, markY[i] - axisMetrics.height() / 2 + axisMetrics.ascent()),
            qText(scene.y.marks[i].label));
    }

    // Legend.
    if (!scene.legend.empty()) {
        const QFont legendFont = TextFonts::font(legendStyle);
        const QFontMetricsF legendMetrics(legendFont);
        const double rowHeight = legendRowHeight(legendMetrics);
        painter.setFont(legendFont);
        for (std::size_t i = 0; i < scene.legend.size(); ++i) {
            const auto origin = measured.legend.origins[i];
            const double top = f.legendY + origin.y;
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(scene.legend[i].color, theme));
            const double swatch = ChartLayout::legendSwatch;
            painter.drawEllipse(QRectF(origin.x, top + (rowHeight - swatch) / 2, swatch, swatch));
            painter.setPen(toQColor(*legendStyle.color, theme));
            painter.drawText(
                QPointF(origin.x + swatch + ChartLayout::legendSwatchGap,
                        top + (rowHeight - legendMetrics.height()) / 2 + legendMetrics.ascent()),
                qText(scene.legend[i].label));
        }
    }

    if (!scene.overlay.empty()) {
        painter.setFont(TextFonts::font(overlayStyle));
        painter.setPen(toQColor(*overlayStyle.color, theme));
        painter.drawText(plot, Qt::AlignCenter, qText(scene.overlay));
    }
    painter.restore();
}

void ChartCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), scene_, theme());
}

} // namespace larkvale
