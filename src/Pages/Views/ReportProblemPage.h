#pragma once

#include "Components/Views/ComponentWidget.h"
#include "Pages/ReportProblemModel.h"
#include "Platform/ConnectionBag.h"

#include <functional>
#include <memory>
#include <string_view>

namespace larkvale {

class CheckboxToggle;
class DialogLayout;
class DisclosedText;
class EmailField;
class ErrorText;
class PushButton;
class TextArea;
class TextLabel;

/// The content of the Report a Problem window: the form while a report is written, sent or
/// refused, and a confirmation once the backend took it. Escape cancels the form, Return
/// presses the confirming button when it can act (a multi-line message keeps its Return for
/// new lines). Cancel and Done leave the model ready for the next report and close the
/// window.
class ReportProblemPage : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr std::string_view windowIdentifier = "report-problem";
    static constexpr std::string_view windowTitle = "Report a Problem";

    /// `dismiss` closes the window the page is in; when empty, the page closes its own
    /// window.
    ReportProblemPage(std::shared_ptr<ReportProblemModel> model, std::function<void()> dismiss,
                      const ViewEnvironment& environment, QWidget* parent = nullptr);

    DialogLayout& formDialog() const { return *form_; }
    DialogLayout& sentDialog() const { return *sent_; }
    /// The controls that are disabled together while a report is sending.
    QWidget& inputs() const { return *inputs_; }
    TextArea& message() const { return *message_; }
    ErrorText& lengthWarning() const { return *lengthWarning_; }
    EmailField& email() const { return *email_; }
    TextLabel& emailHint() const { return *emailHint_; }
    CheckboxToggle& includesDiagnostics() const { return *includesDiagnostics_; }
    DisclosedText& diagnostics() const { return *diagnostics_; }
    ErrorText& failure() const { return *failure_; }
    PushButton& cancel() const { return *cancel_; }
    PushButton& send() const { return *send_; }
    PushButton& done() const { return *done_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DialogLayout* makeForm();
    DialogLayout* makeSent();
    void finish();
    void refresh();

    std::shared_ptr<ReportProblemModel> model_;
    std::function<void()> dismiss_;
    QWidget* inputs_ = nullptr;
    TextArea* message_ = nullptr;
    ErrorText* lengthWarning_ = nullptr;
    EmailField* email_ = nullptr;
    TextLabel* emailHint_ = nullptr;
    CheckboxToggle* includesDiagnostics_ = nullptr;
    DisclosedText* diagnostics_ = nullptr;
    ErrorText* failure_ = nullptr;
    PushButton* cancel_ = nullptr;
    PushButton* send_ = nullptr;
    PushButton* done_ = nullptr;
    DialogLayout* form_;
    DialogLayout* sent_;
    ConnectionBag subscriptions_;
};

} // namespace larkvale
