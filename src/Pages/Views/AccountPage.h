#pragma once

#include "Components/Views/ComponentWidget.h"
#include "Pages/AccountPageModel.h"
#include "Platform/Connection.h"

#include <memory>

namespace larkvale {

class AccountPageLayout;
class BezeledTextField;
class ConnectionStatusView;
class ErrorText;
class NoticeText;
class PushButton;
class StatusLine;
class TextLabel;

/// The Account page: whether the user is signed in, the button to sign in or out (while a
/// browser sign-in is waited on, a spinner and Cancel instead), and under a divider the last
/// upload, a required update and the last error, each only when there is one; when the
/// browser could not be opened, the sign-in address to copy under the error.
class AccountPage : public ComponentWidget {
    Q_OBJECT

public:
    AccountPage(std::shared_ptr<AccountPageModel> model, const ViewEnvironment& environment,
                QWidget* parent = nullptr);

    AccountPageLayout& arrangement() const { return *layout_; }
    ConnectionStatusView& status() const { return *status_; }
    PushButton& signIn() const { return *signIn_; }
    PushButton& signOut() const { return *signOut_; }
    TextLabel& syncSummary() const { return *syncSummary_; }
    NoticeText& updateMessage() const { return *updateMessage_; }
    ErrorText& errorMessage() const { return *errorMessage_; }
    QWidget& waiting() const { return *waiting_; }
    PushButton& cancelSignIn() const { return *cancelSignIn_; }
    BezeledTextField& signInAddress() const { return *signInAddress_; }
    PushButton& copyAddress() const { return *copyAddress_; }

private:
    void refresh();

    std::shared_ptr<AccountPageModel> model_;
    ConnectionStatusView* status_;
    PushButton* signIn_;
    PushButton* signOut_;
    TextLabel* syncSummary_;
    NoticeText* updateMessage_;
    ErrorText* errorMessage_;
    QWidget* waiting_;
    StatusLine* progress_;
    PushButton* cancelSignIn_;
    BezeledTextField* signInAddress_;
    PushButton* copyAddress_;
    QWidget* addressRow_;
    AccountPageLayout* layout_;
    Connection changes_;
};

} // namespace larkvale
