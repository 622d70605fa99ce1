#include "Components/Views/Painting.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>
#include <utility>
#include <vector>

namespace larkvale {

double displayScale(const QPainter& painter) {
    // From the transform, not the device: a widget rendered into a 2x image paints through
    // its own painter, whose device is the widget, yet lands on the image's pixels.
    const QTransform device = painter.deviceTransform();
    const double scale = std::hypot(device.m11(), device.m12());
    return scale > 0 ? scale : 1.0;
}

void fillInBands(QPainter& painter, const QRectF& rect, const QBrush& brush) {
    // The engine goes parallel from about 96 spans (rows) in one blend.
    constexpr double bandRows = 80;
    const double band = bandRows / displayScale(painter);
    for (double top = rect.top(); top < rect.bottom(); top += band) {
        painter.fillRect(
            QRectF(rect.left(), top, rect.width(), std::min(band, rect.bottom() - top)), brush);
    }
}

QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    const QRectF r = rect.normalized();
    const double limit = std::min(r.width(), r.height()) / 2;
    if (!(radius > 0) || !(limit > 0)) {
        path.addRect(r);
        return path;
    }
    // Each corner is a quarter superellipse reaching 1.28 radii along both edges. Its
    // exponent (2.67) puts the curve's middle where a circle of `radius` would be, and
    // unlike the circle it leaves the straight edges with no curvature, so the corner
    // eases in instead of starting with a kink in the light.
    constexpr double reachFactor = 1.28;
    constexpr double exponent = 2.67;
    constexpr int steps = 16;
    // The corner's shape is the same for every size: worked out once.
    struct Step {
        double a;
        double b;
    };
    static const std::array<Step, steps + 1> curve = [] {
        std::array<Step, steps + 1> points{};
        for (int i = 0; i <= steps; ++i) {
            const double theta = std::numbers::pi / 2 * i / steps;
            points[static_cast<std::size_t>(i)] = {1 - std::pow(std::cos(theta), 2 / exponent),
                                                   1 - std::pow(std::sin(theta), 2 / exponent)};
        }
        return points;
    }();
    const double reach = std::min(radius * reachFactor, limit);
    auto corner = [&](QPointF c, QPointF in, QPointF out) {
        // `in` points from the corner back along the edge we arrive on, `out` along the
        // edge we leave on.
        for (const Step& step : curve) {
            path.lineTo(c + in * (reach * step.b) + out * (reach * step.a));
        }
    };
    const QPointF right(1, 0);
    const QPointF down(0, 1);
    path.moveTo(r.topLeft() + right * reach);
    corner(r.topRight(), -right, down);
    corner(r.bottomRight(), -down, -right);
    corner(r.bottomLeft(), right, -down);
    corner(r.topLeft(), down, right);
    path.closeSubpath();
    return path;
}

namespace {

// One pass of a box blur of `radius` pixels along rows (or columns) of premultiplied pixels.
void boxBlur(QImage& image, int radius, bool horizontal) {
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<std::array<int, 4>> source(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> QRgb& {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        for (int i = 0; i < length; ++i) {
            const QRgb p = pixel(i);
            source[static_cast<std::size_t>(i)] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
        }
        std::array<int, 4> sum{};
        const int span = 2 * radius + 1;
        for (int i = -radius - 1; i < length; ++i) {
            const int enter = i + radius;
            const int leave = i - radius - 1;
            if (enter >= 0 && enter < length) {
                for (int c = 0; c < 4; ++c) {
                    sum[static_cast<std::size_t>(c)] +=
                        source[static_cast<std::size_t>(enter)][static_cast<std::size_t>(c)];
                }
            }
            if (leave >= 0 && leave < length) {
                for (int c = 0; c < 4; ++c) {
                    sum[static_cast<std::size_t>(c)] -=
                        source[static_cast<std::size_t>(leave)][static_cast<std::size_t>(c)];
                }
            }
            if (i >= 0) {
                pixel(i) = qRgba(sum[0] / span, sum[1] / span, sum[2] / span, sum[3] / span);
            }
        }
    }
}

} // namespace

QImage softShadow(const QPainterPath& shape, const QRectF& bounds, const QColor& color,
                  double radius, double scale) {
    const QSize pixels = (bounds.size() * scale).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.translate(-bounds.topLeft());
        painter.fillPath(shape, color);
    }
    // Three box passes each way come close to a Gaussian of about `radius`.
    const int box = std::max(1, static_cast<int>(std::lround(radius * scale / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(image, box, true);
        boxBlur(image, box, false);
    }
    image.setDevicePixelRatio(scale);
    return image;
}

void paintHairlineBorder(QPainter& painter, const QRectF& rect, double cornerRadius,
                         const QColor& color) {
    const double width = 1 / displayScale(painter);
    const double inset = width / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(rect.adjusted(inset, inset, -inset, -inset),
                                           std::max(cornerRadius - inset, 0.0)));
    painter.restore();
}

void paintFocusRingInside(QPainter& painter, const QPainterPath& shape, const QColor& accent,
                          double width) {
    // The inner half of a stroke twice as wide: antialiased on both edges, where a clip
    // path would cut the outer edge hard.
    // Cutting the stroke by the shape is slow, and a focused field repaints with each
    // keystroke: the last few rings are kept.
    struct Ring {
        QPainterPath shape;
        double width;
        QPainterPath ring;
    };
    static thread_local std::deque<Ring> rings;
    auto kept = std::ranges::find_if(
        rings, [&](const Ring& each) { return each.width == width && each.shape == shape; });
    if (kept == rings.end()) {
        QPainterPathStroker stroker;
        stroker.setWidth(2 * width);
        rings.push_front({shape, width, stroker.createStroke(shape).intersected(shape)});
        if (rings.size() > 8) {
            rings.pop_back();
        }
        kept = rings.begin();
    }
    const QPainterPath& ring = kept->ring;
    QColor color = accent;
    color.setAlphaF(0.75F);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ring, color);
    painter.restore();
}

PaintLayer::PaintLayer(QPainter& target, const QRectF& bounds) : target_(target) {
    const QTransform device = target.deviceTransform();
    deviceRect_ = device.mapRect(bounds).toAlignedRect();
    image_ =
        QImage(deviceRect_.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    painter_.begin(&image_);
    painter_.setRenderHints(target.renderHints());
    painter_.setTransform(device * QTransform::fromTranslate(-deviceRect_.x(), -deviceRect_.y()));
    painter_.setFont(target.font());
    painter_.setPen(target.pen());
}

PaintLayer::~PaintLayer() {
    composite();
}

void PaintLayer::maskWith(const QPainterPath& shape) {
    QImage mask(image_.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.setTransform(painter_.transform());
        maskPainter.fillPath(shape, Qt::black);
    }
    painter_.save();
    painter_.resetTransform();
    painter_.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter_.drawImage(0, 0, mask);
    painter_.restore();
}

void PaintLayer::maskWith(const QBrush& brush) {
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter_.fillRect(painter_.transform().inverted().mapRect(QRectF(image_.rect())), brush);
    painter_.restore();
}

void PaintLayer::composite() {
    if (composited_) {
        return;
    }
    composited_ = true;
    painter_.end();
    if (deviceRect_.isEmpty()) {
        return;
    }
    target_.save();
    // Without a world transform only the device's own scale (and a widget's offset in its
    // window) remain, so the layer lands on the pixels it was drawn for.
    target_.resetTransform();
    const QTransform device = target_.deviceTransform();
    image_.setDevicePixelRatio(displayScale(target_));
    const QPointF at = device.inverted().map(QPointF(deviceRect_.topLeft()));
    target_.drawImage(at, image_);
    target_.restore();
}

namespace {

// A few letters in black on white, drawn by a widget: Qt gives subpixel glyphs only to a
// widget's painter, so an image's painter cannot ask.
class SmoothingProbe final : public QWidget {
public:
    explicit SmoothingProbe(const QFont& font) : font_(font) {
        const QFontMetricsF metrics(font);
        resize(static_cast<int>(std::ceil(metrics.horizontalAdvance(letters))) + 4,
               static_cast<int>(std::ceil(metrics.height())) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setFont(font_);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(2, 2 + QFontMetricsF(font_).ascent()), letters);
    }

private:
    // Round and slanted strokes: some edge falls inside a pixel whatever the hinting.
    static inline const QString letters = QStringLiteral("Oxs");
    QFont font_;
};

} // namespace

bool smoothsBySubpixel(const QFont& font) {
    // Qt's own answer, once for each font: it weighs fontconfig, the Xft resources of the
    // desktops that set them and the font's style strategy.
    static std::vector<std::pair<QFont, bool>> judged;
    for (const auto& [known, subpixel] : judged) {
        if (known == font) {
            return subpixel;
        }
    }
    // Labels that shrink to fit ask about ever new sizes: the list stays short.
    constexpr std::size_t mostJudged = 64;
    if (judged.size() == mostJudged) {
        judged.clear();
    }
    SmoothingProbe probe(font);
    QImage image(probe.size(), QImage::Format_RGB32);
    probe.render(&image);
    bool subpixel = false;
    for (int y = 0; y < image.height() && !subpixel; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        subpixel = std::any_of(row, row + image.width(), [](QRgb pixel) {
            return qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel);
        });
    }
    judged.emplace_back(font, subpixel);
    return subpixel;
}

namespace {

// The image a raster painter writes into: a window's backing store, or the image a widget is
// rendered into. Null for other engines and for pixel formats copied other than bit for bit.
QImage* canvasOf(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* canvas = static_cast<QImage*>(device);
    switch (canvas->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return canvas;
    default:
        return nullptr;
    }
}

// The canvas's pixels from (x, y) on along its row.
const QRgb* pixelsAt(const QImage& canvas, int x, int y) {
    return reinterpret_cast<const QRgb*>(canvas.constScanLine(y)) + x;
}

bool allOf(const QRgb* pixels, int count, QRgb colour) {
    return std::all_of(pixels, pixels + count, [colour](QRgb pixel) { return pixel == colour; });
}

} // namespace

void PixelCache::paint(QPainter& painter, const QRectF& bounds, const Key& key, const QFont& font,
                       const std::function<void(QPainter&)>& draw) {
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    if (device.type() > QTransform::TxScale || scale != device.m22() || scale <= 0 ||
        device.dx() != std::round(device.dx()) || device.dy() != std::round(device.dy())) {
        draw(painter);
        return;
    }
    // Only a widget's painter smooths by subpixel; an image's gives grey glyphs anyway.
    const bool widget = painter.device()->devType() == QInternal::Widget;
    if (widget && judgedFont_ != font) {
        judgedFont_ = font;
        subpixel_ = smoothsBySubpixel(font);
    }
    const bool withBeneath = widget && subpixel_;
    if (scale != scale_ || key != key_ || bounds != bounds_ || withBeneath != withBeneath_) {
        clear();
        pixels_ = QRectF(bounds.topLeft() * scale, bounds.size() * scale).toAlignedRect();
        if (pixels_.isEmpty()) {
            return;
        }
        key_ = key;
        bounds_ = bounds;
        scale_ = scale;
        withBeneath_ = withBeneath;
        if (!withBeneath) {
            image_ = QImage(pixels_.size(), QImage::Format_ARGB32_Premultiplied);
            image_.fill(Qt::transparent);
            QPainter offscreen(&image_);
            offscreen.setTransform(QTransform(scale, 0, 0, scale, -pixels_.x(), -pixels_.y()));
            draw(offscreen);
        }
    }
    if (withBeneath && !keptBeneathIsStill(painter, draw)) {
        return;
    }
    painter.save();
    // Unscaled, so that each kept pixel lands on one device pixel.
    painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale) *
                              painter.worldTransform());
    if (withBeneath) {
        // What lies beneath is in the kept pixels already.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    }
    painter.drawImage(pixels_.topLeft(), image_);
    painter.restore();
}

bool PixelCache::keptBeneathIsStill(QPainter& painter, const std::function<void(QPainter&)>& draw) {
    QImage* canvas = canvasOf(painter);
    const QTransform device = painter.deviceTransform();
    const QRect onCanvas =
        pixels_.translated(static_cast<int>(device.dx()), static_cast<int>(device.dy()));
    if (canvas == nullptr || !canvas->rect().contains(onCanvas)) {
        image_ = QImage();
        beneath_ = QImage();
        draw(painter);
        return false;
    }
    if (!image_.isNull() && sameBeneath(*canvas, onCanvas)) {
        return true;
    }
    // Kept only when all of it is drawn now: elsewhere the canvas holds an older frame.
    const QRegion exposed = painter.paintEngine()->systemClip();
    const bool whole = !painter.hasClipping() &&
                       (exposed.isEmpty() || QRegion(onCanvas).subtracted(exposed).isEmpty());
    image_ = QImage();
    beneath_ = QImage();
    if (whole) {
        keepBeneath(*canvas, onCanvas);
    }
    draw(painter);
    if (whole) {
        image_ = canvas->copy(onCanvas);
        // One kept pixel to one device pixel, whatever the canvas's own ratio.
        image_.setDevicePixelRatio(1);
    }
    return false;
}

void PixelCache::keepBeneath(const QImage& canvas, const QRect& onCanvas) {
    // Mostly one colour (a row's background), kept as that colour.
    beneathColour_ = *pixelsAt(canvas, onCanvas.left(), onCanvas.top());
    for (int y = onCanvas.top(); y <= onCanvas.bottom(); ++y) {
        if (!allOf(pixelsAt(canvas, onCanvas.left(), y), onCanvas.width(), beneathColour_)) {
            beneath_ = canvas.copy(onCanvas);
            return;
        }
    }
}

bool PixelCache::sameBeneath(const QImage& canvas, const QRect& onCanvas) const {
    const auto bytes = static_cast<std::size_t>(onCanvas.width()) * sizeof(QRgb);
    for (int y = 0; y < onCanvas.height(); ++y) {
        const QRgb* row = pixelsAt(canvas, onCanvas.left(), onCanvas.top() + y);
        const bool same = beneath_.isNull()
                              ? allOf(row, onCanvas.width(), beneathColour_)
                              : std::memcmp(row, beneath_.constScanLine(y), bytes) == 0;
        if (!same) {
            return false;
        }
    }
    return true;
}

void PixelCache::clear() {
    bounds_ = QRectF();
    scale_ = 0;
    image_ = QImage();
    beneath_ = QImage();
}

} // namespace larkvale
