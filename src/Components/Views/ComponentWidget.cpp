#include "Components/Views/ComponentWidget.h"

#include "Components/Views/QtColor.h"

namespace larkvale {

ComponentWidget::ComponentWidget(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), environment_(environment),
      environmentChange_(environment.changed().connect(
          [this](const EnvironmentValues& values) { environmentChanged(values); })) {}

QColor ComponentWidget::color(const ColorToken& token) const {
    return toQColor(token, environment_.theme());
}

void ComponentWidget::environmentChanged(const EnvironmentValues&) {
    update();
}

} // namespace larkvale
