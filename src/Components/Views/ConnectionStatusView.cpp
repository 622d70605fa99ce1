#include "Components/Views/ConnectionStatusView.h"

#include "Components/StatusLightState.h"
#include "Components/Views/StatusLight.h"
#include "Components/Views/TextLabel.h"

#include <QVBoxLayout>

namespace larkvale {

ConnectionStatusView::ConnectionStatusView(const ViewEnvironment& environment, bool isConnected,
                                           const std::optional<QString>& accountLabel,
                                           QWidget* parent)
    : ComponentWidget(environment, parent),
      light_(new StatusLight(environment, StatusLights::connection(isConnected))),
      account_(new TextLabel(environment,
                             TextStyle::font(FontRole::callout).colored(TextStyles::secondary))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(light_, 0, Qt::AlignLeft);
    layout->addWidget(account_, 0, Qt::AlignLeft);
    // Given more height than it needs, the label stays under the light.
    layout->addStretch(1);
    setAccountLabel(accountLabel);
}

void ConnectionStatusView::setConnected(bool isConnected) {
    light_->setValue(StatusLights::connection(isConnected));
}

void ConnectionStatusView::setAccountLabel(const std::optional<QString>& accountLabel) {
    account_->setTextIfChanged(accountLabel.value_or(QString()));
    account_->setVisible(accountLabel.has_value());
}

} // namespace larkvale
