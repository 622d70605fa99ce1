#include "Components/Views/AccessibilityPermissionRow.h"

#include "Components/ControlTexts.h"
#include "Components/StatusLightState.h"
#include "Components/Views/NoticeText.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/QtText.h"
#include "Components/Views/StatusLight.h"
#include "Components/Views/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace larkvale {

AccessibilityPermissionRow::AccessibilityPermissionRow(const ViewEnvironment& environment,
                                                       bool isTrusted, const QString& explanation,
                                                       std::function<void()> onOpenSystemSettings,
                                                       std::function<void()> onRecheck,
                                                       QWidget* parent)
    : ComponentWidget(environment, parent),
      light_(new StatusLight(environment, StatusLights::accessibilityPermission(isTrusted))),
      explanation_(new TextBlock(environment, TextStyles::body, explanation)),
      open_(new SecondaryButton(environment, qText(ControlTexts::openSystemSettings),
                                std::move(onOpenSystemSettings))),
      recheck_(
          new SecondaryButton(environment, qText(ControlTexts::recheck), std::move(onRecheck))),
      failure_(new ErrorText(environment, {})) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    layout->addWidget(light_, 0, Qt::AlignLeft);
    layout->addWidget(explanation_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(open_);
    buttons->addWidget(recheck_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    failure_->hide();
    layout->addWidget(failure_);
}

void AccessibilityPermissionRow::setTrusted(bool isTrusted) {
    light_->setValue(StatusLights::accessibilityPermission(isTrusted));
}

void AccessibilityPermissionRow::setExplanation(const QString& explanation) {
    explanation_->setText(explanation);
}

void AccessibilityPermissionRow::setFailure(const QString& failure) {
    failure_->setTextIfChanged(failure);
    failure_->setVisible(!failure.isEmpty());
}

} // namespace larkvale
