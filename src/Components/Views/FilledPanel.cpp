#include "Components/Views/FilledPanel.h"

#include "Components/Views/Painting.h"

#include <QPainter>

namespace larkvale {

FilledPanel::FilledPanel(const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent) {}

void FilledPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(QRectF(rect()), cornerRadius),
                     color(ColorToken::named(SystemColor::tertiaryFill)));
}

} // namespace larkvale
