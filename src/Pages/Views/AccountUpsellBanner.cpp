#include "Pages/Views/AccountUpsellBanner.h"

#include "Components/Views/Banner.h"
#include "Components/Views/QtText.h"

#include <QVBoxLayout>

namespace larkvale {

AccountUpsellBanner::AccountUpsellBanner(std::shared_ptr<AccountUpsellModel> model,
                                         const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent), model_(std::move(model)),
      banner_(new Banner(
          environment, qText(AccountUpsellModel::message),
          qText(AccountUpsellModel::trialActionTitle),
          [model = model_.get()] { model->startTrial(); },
          qText(AccountUpsellModel::optOutActionTitle), [model = model_.get()] { model->optOut(); },
          [model = model_.get()] { model->dismiss(); })) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner_);
    follow(model_->isShowing().value());
    changes_ = model_->isShowing().changed.connect([this](bool isShowing) { follow(isShowing); });
}

void AccountUpsellBanner::follow(bool isShowing) {
    if (isShowing && parentWidget() == nullptr) {
        // Not placed yet: it shows with the parent it is placed in, never as a window.
        setAttribute(Qt::WA_WState_ExplicitShowHide, false);
        return;
    }
    setVisible(isShowing);
}

} // namespace larkvale
