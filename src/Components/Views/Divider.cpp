#include "Components/Views/Divider.h"

#include "Components/Palette.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/Painting.h"

#include <QPainter>

namespace larkvale {

Divider::Divider(const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Accessibility::hide(*this);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 1 / displayScale(painter)), color(Palette::hairline));
}

} // namespace larkvale
