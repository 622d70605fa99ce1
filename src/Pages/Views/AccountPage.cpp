#include "Pages/Views/AccountPage.h"

#include "Components/TextStyle.h"
#include "Components/Views/ConnectionStatusView.h"
#include "Components/Views/NoticeText.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/QtText.h"
#include "Components/Views/TextLabel.h"
#include "Pages/Views/AccountPageLayout.h"
#include "Pages/Views/OptionalText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace larkvale {

namespace {

QWidget* holding(QBoxLayout* layout, std::initializer_list<QWidget*> views,
                 Qt::Alignment alignment = {}) {
    auto* holder = new QWidget;
    holder->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* view : views) {
        layout->addWidget(view, 0, alignment);
    }
    return holder;
}

} // namespace

AccountPage::AccountPage(std::shared_ptr<AccountPageModel> model,
                         const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent), model_(std::move(model)),
      status_(new ConnectionStatusView(environment, model_->isSignedIn())),
      signIn_(new PrimaryButton(environment, QStringLiteral("Sign in"),
                                [model = model_.get()] { model->signIn(); })),
      signOut_(new DestructiveButton(environment, QStringLiteral("Sign out"),
                                     [model = model_.get()] { model->signOut(); })),
      syncSummary_(new TextLabel(environment, TextStyles::secondaryCaption)),
      updateMessage_(new NoticeText(environment, {})),
      errorMessage_(new ErrorText(environment, {})) {
    auto* details = new QVBoxLayout;
    details->setSpacing(8);
    layout_ = new AccountPageLayout(
        environment, status_, holding(new QHBoxLayout, {signIn_, signOut_}, Qt::AlignLeft),
        holding(details, {syncSummary_, updateMessage_, errorMessage_}));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(layout_);

    changes_ = model_->changed().connect([this] { refresh(); });
    refresh();
}

void AccountPage::refresh() {
    const bool isSignedIn = model_->isSignedIn();
    status_->setConnected(isSignedIn);
    signIn_->setVisible(!isSignedIn);
    signOut_->setVisible(isSignedIn);
    showOptionalText(*syncSummary_, model_->syncSummary());
    showOptionalText(*updateMessage_, model_->updateMessage());
    showOptionalText(*errorMessage_, model_->errorMessage());
}

} // namespace larkvale
