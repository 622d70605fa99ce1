#include "Pages/Views/AccountPage.h"

#include "Components/TextStyle.h"
#include "Components/Views/BezeledTextField.h"
#include "Components/Views/ConnectionStatusView.h"
#include "Components/Views/NoticeText.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/QtText.h"
#include "Components/Views/StatusLine.h"
#include "Components/Views/TextLabel.h"
#include "Pages/Views/AccountPageLayout.h"
#include "Pages/Views/OptionalText.h"

#include <QClipboard>
#include <QGuiApplication>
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
      errorMessage_(new ErrorText(environment, {})),
      progress_(
          new StatusLine(environment, QStringLiteral("Waiting for the sign-in in your browser…"))),
      cancelSignIn_(new SecondaryButton(environment, QStringLiteral("Cancel"),
                                        [model = model_.get()] { model->cancelSignIn(); })),
      signInAddress_(new BezeledTextField(environment)),
      copyAddress_(new SecondaryButton(environment, QStringLiteral("Copy address"), [this] {
          QGuiApplication::clipboard()->setText(signInAddress_->text());
      })) {
    auto* waitingLayout = new QHBoxLayout;
    waitingLayout->setSpacing(12);
    waiting_ = holding(waitingLayout, {progress_, cancelSignIn_}, Qt::AlignVCenter);
    // The address is longer than the page is wide: a field that scrolls, to select from or
    // copy whole.
    signInAddress_->setReadOnly(true);
    signInAddress_->setAccessibleName(QStringLiteral("Sign-in address"));
    auto* addressLayout = new QHBoxLayout;
    addressLayout->setSpacing(8);
    addressRow_ = holding(addressLayout, {signInAddress_, copyAddress_}, Qt::AlignVCenter);
    addressLayout->setStretch(0, 1);
    auto* details = new QVBoxLayout;
    details->setSpacing(8);
    layout_ = new AccountPageLayout(
        environment, status_,
        holding(new QHBoxLayout, {signIn_, signOut_, waiting_}, Qt::AlignLeft),
        holding(details, {syncSummary_, updateMessage_, errorMessage_, addressRow_}));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(layout_);

    changes_ = model_->changed().connect([this] { refresh(); });
    refresh();
}

void AccountPage::refresh() {
    const bool isSignedIn = model_->isSignedIn();
    const bool isWaiting = model_->isWaitingForSignIn();
    status_->setConnected(isSignedIn);
    signIn_->setVisible(!isSignedIn && !isWaiting);
    signOut_->setVisible(isSignedIn && !isWaiting);
    waiting_->setVisible(isWaiting);
    progress_->setInProgress(isWaiting);
    const auto address = model_->signInAddress();
    if (signInAddress_->text() != qText(address.value_or(""))) {
        signInAddress_->setText(qText(address.value_or("")));
        signInAddress_->setCursorPosition(0);
    }
    addressRow_->setVisible(address.has_value());
    showOptionalText(*syncSummary_, model_->syncSummary());
    showOptionalText(*updateMessage_, model_->updateMessage());
    showOptionalText(*errorMessage_, model_->errorMessage());
}

} // namespace larkvale
