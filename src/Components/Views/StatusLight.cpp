#include "Components/Views/StatusLight.h"

#include "Components/SystemColor.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/TextFonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace larkvale {

StatusLight::StatusLight(const ViewEnvironment& environment, StatusLightValue value,
                         QWidget* parent)
    : ComponentWidget(environment, parent), value_(std::move(value)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Accessibility::combine(*this, QString::fromStdString(StatusLights::spokenText(value_)));
}

void StatusLight::setValue(const StatusLightValue& value) {
    if (value == value_) {
        return;
    }
    const bool resized = value.label != value_.label;
    value_ = value;
    Accessibility::combine(*this, QString::fromStdString(StatusLights::spokenText(value_)));
    if (resized) {
        updateGeometry();
    }
    update();
}

QFont StatusLight::labelFont() const {
    return TextFonts::font(TextStyle::font(FontRole::headline));
}

QSize StatusLight::sizeHint() const {
    if (!value_.label) {
        return {static_cast<int>(dotDiameter), static_cast<int>(dotDiameter)};
    }
    const QFontMetricsF metrics(labelFont());
    const double width =
        dotDiameter + spacing + metrics.horizontalAdvance(QString::fromStdString(*value_.label));
    return {static_cast<int>(std::ceil(width)),
            static_cast<int>(std::ceil(std::max(dotDiameter, metrics.height())))};
}

void StatusLight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(StatusLights::dotColor(value_.state)));
    painter.drawEllipse(QRectF(0, middle - dotDiameter / 2, dotDiameter, dotDiameter));
    if (value_.label) {
        painter.setFont(labelFont());
        painter.setPen(color(ColorToken::named(SystemColor::primary)));
        painter.drawText(
            QRectF(dotDiameter + spacing, 0, width() - dotDiameter - spacing, height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QString::fromStdString(*value_.label));
    }
}

void StatusLight::changeEvent(QEvent* event) {
    ComponentWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationFontChange) {
        updateGeometry();
    }
}

} // namespace larkvale
