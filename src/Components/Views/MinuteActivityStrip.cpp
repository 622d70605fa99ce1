#include "Components/Views/MinuteActivityStrip.h"

#include "Components/MinuteStripGeometry.h"
#include "Components/Palette.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/QtColor.h"

#include <algorithm>
#include <cmath>

namespace larkvale {

MinuteActivityStrip::MinuteActivityStrip(const ViewEnvironment& environment,
                                         std::vector<MinuteActivity> minutes, QWidget* parent)
    : ComponentWidget(environment, parent), minutes_(std::move(minutes)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void MinuteActivityStrip::setMinutes(std::vector<MinuteActivity> minutes) {
    if (minutes == minutes_) {
        return;
    }
    const bool resized = minutes.size() != minutes_.size();
    minutes_ = std::move(minutes);
    if (resized) {
        refresh();
    }
    update();
}

void MinuteActivityStrip::refresh() {
    setFixedSize(sizeHint());
    Accessibility::combine(
        *this, QString::fromStdString(MinuteStripGeometry::accessibilityLabel(minutes_.size())),
        QAccessible::Chart);
}

QSize MinuteActivityStrip::sizeHint() const {
    return QSize(static_cast<int>(std::ceil(MinuteStripGeometry::width(minutes_.size()))),
                 static_cast<int>(MinuteStripGeometry::height));
}

void MinuteActivityStrip::paint(QPainter& painter, const QRectF& rect,
                                const std::vector<MinuteActivity>& minutes, const Theme& theme) {
    const QColor track = toQColor(ColorToken::named(SystemColor::quaternary), theme);
    const QColor fill = toQColor(Palette::activity, theme);
    painter.save();
    // Edges on whole device pixels, each bar at least one wide: bars of a pixel or so
    // smeared across two pixels beat against each other in a long strip.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double scale = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1;
    auto snap = [scale](double value) { return std::round(value * scale) / scale; };
    auto toRect = [&](const Rect& r) {
        const double left = snap(rect.left() + r.x);
        const double right = std::max(snap(rect.left() + r.x + r.width), left + 1 / scale);
        const double top = snap(rect.top() + r.y);
        const double bottom = std::max(snap(rect.top() + r.y + r.height), top + 1 / scale);
        return QRectF(left, top, right - left, bottom - top);
    };
    // Tracks are translucent: a pixel two narrow bars share is tracked once.
    double tracked = rect.left();
    for (const auto& bar : MinuteStripGeometry::bars(minutes, rect.width(), rect.height())) {
        QRectF own = toRect(bar.track);
        own.setLeft(std::max(own.left(), tracked));
        if (own.width() > 0) {
            painter.fillRect(own, track);
            tracked = own.right();
        }
        if (bar.fill) {
            painter.fillRect(toRect(*bar.fill), fill);
        }
    }
    painter.restore();
}

void MinuteActivityStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter,
          QRectF(QPointF(0, 0),
                 QSizeF(MinuteStripGeometry::width(minutes_.size()), MinuteStripGeometry::height)),
          minutes_, theme());
}

} // namespace larkvale
