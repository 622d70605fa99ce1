#include "Pages/Views/AccountFooter.h"

#include "Components/Views/StatusLight.h"

#include <QVBoxLayout>

namespace larkvale {

namespace {

StatusLightValue footerLight(bool isSignedIn) {
    return isSignedIn ? StatusLightValue{StatusLightState::good, "Connected"}
                      : StatusLightValue{StatusLightState::neutral, "Not connected"};
}

} // namespace

AccountFooter::AccountFooter(std::shared_ptr<AccountPageModel> model,
                             const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent), model_(std::move(model)),
      light_(new StatusLight(environment, footerLight(model_->isSignedIn()))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(light_);
    changes_ = model_->changed().connect([this] { refresh(); });
}

void AccountFooter::refresh() {
    light_->setValue(footerLight(model_->isSignedIn()));
}

} // namespace larkvale
