#include "Components/Views/MinuteActivityStrip.h"

#include "Components/MinuteStripGeometry.h"
#include "Components/Palette.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/QtColor.h"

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
    // Bars narrower than two pixels share their edge pixels instead of snapping unevenly.
    painter.setRenderHint(QPainter::Antialiasing);
    auto toRect = [&](const Rect& r) {
        return QRectF(rect.left() + r.x, rect.top() + r.y, r.width, r.height);
    };
    for (const auto& bar : MinuteStripGeometry::bars(minutes, rect.width(), rect.height())) {
        painter.fillRect(toRect(bar.track), track);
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
