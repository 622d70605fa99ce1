#include "Components/Views/MeterDialArcs.h"

#include "Components/Views/QtColor.h"

#include <QConicalGradient>
#include <QImage>
#include <QPaintEngine>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace larkvale {

namespace {

// Screen degrees clockwise from +x in [90, 450): the sweep (135…405 and its caps) is one
// unbroken interval there.
double sweepAngle(double degrees) {
    const double shifted = std::fmod(degrees - 90, 360.0);
    return (shifted < 0 ? shifted + 360 : shifted) + 90;
}

// An arc as clockwise screen degrees, from Qt's counter-clockwise sixteenths.
struct Interval {
    double from = 0;
    double to = 0;
};

Interval interval(const MeterDial::Sixteenths& arc) {
    const double from = sweepAngle(-arc.start / 16.0);
    return {from, from - arc.span / 16.0};
}

struct RingKey {
    double scale = 0;
    // The centre's offset inside its device pixel.
    double offsetX = 0;
    double offsetY = 0;
    quint64 fill = 0;
    quint64 track = 0;

    friend bool operator==(const RingKey&, const RingKey&) = default;
};

// A pixel near the arcs' centre line, with what the arcs need to know of it.
struct RingPixel {
    int index = 0;
    float x = 0; // from the centre, device pixels
    float y = 0;
    float degrees = 0;
    // Coverage across the ring's width alone.
    float across = 0;
    // The fill gradient there, premultiplied.
    QRgb gradient = 0;
};

struct Ring {
    RingKey key;
    // The image's top left from the centre's whole device pixel.
    QPoint offset;
    QImage image;
    double radius = 0;
    double halfWidth = 0;
    QRgb track = 0;
    std::vector<RingPixel> pixels;
};

// A premultiplied pixel times a coverage in 0…256, two channels at a time.
QRgb scaled(QRgb pixel, quint32 coverage) {
    const quint32 redBlue = ((pixel & 0xff00ff) * coverage >> 8) & 0xff00ff;
    const quint32 alphaGreen = ((pixel >> 8) & 0xff00ff) * coverage & 0xff00ff00;
    return redBlue | alphaGreen;
}

quint32 coverage256(float coverage) {
    return static_cast<quint32>(coverage * 256 + 0.5f);
}

// Premultiplied source-over.
QRgb over(QRgb top, QRgb bottom) {
    const quint32 keep = 255 - static_cast<quint32>(qAlpha(top));
    return top + scaled(bottom, keep + (keep >> 7));
}

QConicalGradient fillGradient(QPointF centre, const QColor& base) {
    QConicalGradient gradient(centre, MeterDial::qtGradientStartDegrees);
    for (const auto& stop : MeterDial::gradientStops()) {
        gradient.setColorAt(stop.position, withOpacity(base, stop.opacity));
    }
    return gradient;
}

std::unique_ptr<Ring> makeRing(const RingKey& key, QPointF deviceCentre,
                               const MeterDialArcs& arcs) {
    auto ring = std::make_unique<Ring>();
    ring->key = key;
    ring->radius = MeterDial::radius * key.scale;
    ring->halfWidth = MeterDial::lineWidth / 2 * key.scale;
    const double reach = ring->radius + ring->halfWidth + 1;
    const QPointF whole(std::floor(deviceCentre.x()), std::floor(deviceCentre.y()));
    const QPointF origin(std::floor(deviceCentre.x() - reach),
                         std::floor(deviceCentre.y() - reach));
    ring->offset = (origin - whole).toPoint();
    const int side = static_cast<int>(std::ceil(2 * reach)) + 2;
    const QPointF centre = deviceCentre - origin;

    // The gradient sampled at the same pixel centres a stroke would sample it at.
    QImage gradient(side, side, QImage::Format_ARGB32_Premultiplied);
    gradient.fill(Qt::transparent);
    {
        QPainter painter(&gradient);
        painter.fillRect(gradient.rect(), fillGradient(centre, arcs.fillColor));
    }
    ring->track = arcs.trackColor.rgba64().premultiplied().toArgb32();
    ring->image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    ring->image.fill(Qt::transparent);
    ring->image.setDevicePixelRatio(key.scale);

    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(gradient.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - centre.x();
            const double dy = y + 0.5 - centre.y();
            const double across =
                ring->halfWidth + 0.5 - std::abs(std::hypot(dx, dy) - ring->radius);
            if (across <= 0) {
                continue;
            }
            RingPixel pixel;
            pixel.index = y * side + x;
            pixel.x = static_cast<float>(dx);
            pixel.y = static_cast<float>(dy);
            pixel.degrees =
                static_cast<float>(sweepAngle(std::atan2(dy, dx) * 180 / std::numbers::pi));
            pixel.across = static_cast<float>(std::min(across, 1.0));
            pixel.gradient = row[x];
            ring->pixels.push_back(pixel);
        }
    }
    return ring;
}

// One arc's coverage of the ring's pixels: across the width inside its angles, the round
// caps by the distance to its ends.
class ArcCoverage {
public:
    ArcCoverage(const Ring& ring, const std::optional<MeterDial::Sixteenths>& arc)
        : present_(arc.has_value()), reach_(static_cast<float>(ring.halfWidth + 0.5)) {
        if (!present_) {
            return;
        }
        const auto [from, to] = interval(*arc);
        from_ = static_cast<float>(from);
        to_ = static_cast<float>(to);
        auto end = [&ring](double degrees) {
            const double radians = degrees * std::numbers::pi / 180;
            return QPointF(std::cos(radians) * ring.radius, std::sin(radians) * ring.radius);
        };
        start_ = end(from);
        end_ = end(to);
    }

    float operator()(const RingPixel& pixel) const {
        if (!present_) {
            return 0;
        }
        if (pixel.degrees >= from_ && pixel.degrees <= to_) {
            return pixel.across;
        }
        return std::max(cap(pixel, start_), cap(pixel, end_));
    }

private:
    float cap(const RingPixel& pixel, QPointF end) const {
        const float dx = pixel.x - static_cast<float>(end.x());
        const float dy = pixel.y - static_cast<float>(end.y());
        const float squared = dx * dx + dy * dy;
        if (squared >= reach_ * reach_) {
            return 0;
        }
        return std::min(reach_ - std::sqrt(squared), 1.0f);
    }

    bool present_;
    float reach_;
    float from_ = 0;
    float to_ = 0;
    QPointF start_;
    QPointF end_;
};

// A few rings per thread: one per meter colour, scale and sub-pixel position in use.
// Each painting thread keeps its own.
std::vector<std::unique_ptr<Ring>>& keptRings() {
    thread_local std::vector<std::unique_ptr<Ring>> rings;
    return rings;
}

Ring& ringFor(const RingKey& key, QPointF deviceCentre, const MeterDialArcs& arcs) {
    auto& rings = keptRings();
    for (auto& ring : rings) {
        if (ring->key == key) {
            return *ring;
        }
    }
    constexpr std::size_t kept = 16;
    if (rings.size() >= kept) {
        rings.erase(rings.begin());
    }
    rings.push_back(makeRing(key, deviceCentre, arcs));
    return *rings.back();
}

} // namespace

MeterDialArcs MeterDialArcs::of(QPointF centre, double score, QColor fillColor, QColor trackColor) {
    const auto angles = MeterDial::angles(score);
    return {centre, MeterDial::qtArc(MeterDial::sweepStart, angles.fillEnd),
            MeterDial::qtArc(angles.trackStart, MeterDial::sweepEnd), std::move(fillColor),
            std::move(trackColor)};
}

void MeterDialArcs::paint(QPainter& painter) const {
    if (!blend(painter)) {
        stroke(painter);
    }
}

void MeterDialArcs::stroke(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const double r = MeterDial::radius;
    const QRectF bounds(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    QPen pen(trackColor, MeterDial::lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (track) {
        painter.setPen(pen);
        painter.drawArc(bounds, track->start, track->span);
    }
    if (fill) {
        pen.setBrush(fillGradient(centre, fillColor));
        painter.setPen(pen);
        painter.drawArc(bounds, fill->start, fill->span);
    }
    painter.restore();
}

void MeterDialArcs::releaseCachedPixels() {
    auto& rings = keptRings();
    rings.clear();
    rings.shrink_to_fit();
}

bool MeterDialArcs::blend(QPainter& painter) const {
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    if (painter.paintEngine() == nullptr || painter.paintEngine()->type() != QPaintEngine::Raster ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        device.type() > QTransform::TxScale || !(scale > 0) || device.m22() != scale) {
        return false;
    }
    if (!fill && !track) {
        return true;
    }
    const QPointF deviceCentre = device.map(centre);
    const RingKey key{scale, deviceCentre.x() - std::floor(deviceCentre.x()),
                      deviceCentre.y() - std::floor(deviceCentre.y()), fillColor.rgba64(),
                      trackColor.rgba64()};
    Ring& ring = ringFor(key, deviceCentre, *this);
    // The ring was cut for a centre in some whole pixel: it fits any other.
    const QPoint origin = ring.offset + QPoint(static_cast<int>(std::floor(deviceCentre.x())),
                                               static_cast<int>(std::floor(deviceCentre.y())));

    const ArcCoverage fillCoverage(ring, fill);
    const ArcCoverage trackCoverage(ring, track);
    auto* bits = reinterpret_cast<QRgb*>(ring.image.bits());
    for (const auto& pixel : ring.pixels) {
        const float f = fillCoverage(pixel);
        const float t = trackCoverage(pixel);
        const QRgb below = t > 0 ? scaled(ring.track, coverage256(t)) : 0;
        bits[pixel.index] = f > 0 ? over(scaled(pixel.gradient, coverage256(f)), below) : below;
    }
    painter.drawImage(device.inverted().map(QPointF(origin)), ring.image);
    return true;
}

} // namespace larkvale
