#include "Pages/Views/ReportProblemPage.h"

#include "Components/TextStyle.h"
#include "Components/Views/CheckboxToggle.h"
#include "Components/Views/DisclosedText.h"
#include "Components/Views/EmailField.h"
#include "Components/Views/NoticeText.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/QtText.h"
#include "Components/Views/TextArea.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextLabel.h"
#include "Pages/Views/DialogLayout.h"
#include "Pages/Views/OptionalText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace larkvale {

namespace {

constexpr int spacing = 14;

QVBoxLayout* stack(QWidget& widget) {
    auto* layout = new QVBoxLayout(&widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

ReportProblemPage::ReportProblemPage(std::shared_ptr<ReportProblemModel> model,
                                     std::function<void()> dismiss,
                                     const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent), model_(std::move(model)), dismiss_(std::move(dismiss)),
      form_(makeForm()), sent_(makeSent()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window takes the dialog's size, which changes with what the form shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(form_);
    layout->addWidget(sent_);

    subscriptions_.add(model_->changed().connect([this] { refresh(); }));
    refresh();
}

DialogLayout* ReportProblemPage::makeForm() {
    ReportProblemModel& model = *model_;
    auto* content = new QWidget;
    QVBoxLayout* items = stack(*content);
    items->addWidget(
        new TextBlock(environment(), TextStyles::body, qText(ReportProblemModel::introduction)));

    inputs_ = new QWidget;
    QVBoxLayout* inputs = stack(*inputs_);
    message_ =
        new TextArea(environment(), model.message().binding(), QStringLiteral("What happened?"));
    lengthWarning_ = new ErrorText(environment(), {});
    email_ = new EmailField(environment(), model.email().binding(),
                            QStringLiteral("Your email address"));
    emailHint_ = new TextLabel(environment(), TextStyles::secondaryCaption,
                               qText(ReportProblemModel::emailMissingHint));
    emailHint_->setWordWrap(true);
    includesDiagnostics_ = new CheckboxToggle(environment(), QStringLiteral("Include diagnostics"),
                                              model.includesDiagnostics().binding());
    inputs->addWidget(message_);
    inputs->addWidget(lengthWarning_);
    inputs->addWidget(email_);
    inputs->addWidget(emailHint_);
    inputs->addWidget(includesDiagnostics_, 0, Qt::AlignLeft);
    items->addWidget(inputs_);

    diagnostics_ = new DisclosedText(environment(), QStringLiteral("Show what's included"),
                                     qText(model.diagnostics()));
    items->addWidget(diagnostics_);
    failure_ = new ErrorText(environment(), {});
    items->addWidget(failure_);

    cancel_ = new SecondaryButton(environment(), QStringLiteral("Cancel"), [this] { finish(); });
    send_ = new PrimaryButton(environment(), QStringLiteral("Send"), [&model] { model.send(); });
    return new DialogLayout(environment(), QStringLiteral("Report a problem"), content,
                            {cancel_, send_});
}

DialogLayout* ReportProblemPage::makeSent() {
    auto* confirmation = new TextBlock(environment(), TextStyle::font(FontRole::callout),
                                       qText(ReportProblemModel::confirmation));
    done_ = new PrimaryButton(environment(), QStringLiteral("Done"), [this] { finish(); });
    return new DialogLayout(environment(), QStringLiteral("Report sent"), confirmation, {done_});
}

void ReportProblemPage::finish() {
    model_->startOver();
    if (dismiss_) {
        dismiss_();
    } else {
        window()->close();
    }
}

void ReportProblemPage::showEvent(QShowEvent* event) {
    ComponentWidget::showEvent(event);
    if (!event->spontaneous()) {
        model_->pageDidAppear();
        refresh();
        if (!model_->isSent()) {
            message_->editor().setFocus(Qt::OtherFocusReason);
        }
    }
}

void ReportProblemPage::keyPressEvent(QKeyEvent* event) {
    const bool isForm = !model_->isSent();
    switch (event->key()) {
    case Qt::Key_Escape:
        if (isForm) {
            cancel_->click();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        (isForm ? send_ : done_)->click();
        break;
    default:
        ComponentWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ReportProblemPage::refresh() {
    const bool isSent = model_->isSent();
    form_->setVisible(!isSent);
    sent_->setVisible(isSent);

    const bool isSending = model_->isSending();
    inputs_->setEnabled(!isSending);
    showOptionalText(*lengthWarning_, model_->messageLengthWarning());
    email_->setVisible(model_->showsEmailField());
    // The hint's line keeps its room while the address shows: the window must not jump as
    // the user types.
    QSizePolicy hintPolicy = emailHint_->sizePolicy();
    hintPolicy.setRetainSizeWhenHidden(model_->showsEmailField());
    emailHint_->setSizePolicy(hintPolicy);
    const auto hint = model_->emailHint();
    if (hint) {
        emailHint_->setTextIfChanged(qText(*hint));
    }
    emailHint_->setVisible(hint.has_value());
    const QString diagnostics = qText(model_->diagnostics());
    if (diagnostics_->content().text() != diagnostics) {
        diagnostics_->content().setText(diagnostics);
    }
    showOptionalText(*failure_, model_->failureMessage());
    send_->setTitle(isSending ? QStringLiteral("Sending\u2026") : QStringLiteral("Send"));
    send_->setEnabled(model_->canSend());
}

} // namespace larkvale
