#pragma once

#include "AppUpdateControl/UpdateControl.h"
#include "OAuth/LarkvaleConnection.h"
#include "Pages/FormatDefaults.h"
#include "Pages/Subscriptions.h"
#include "Platform/MainQueue.h"
#include "Platform/Signal.h"
#include "Sync/SyncManager.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// The Account page and the sidebar's connection light: the sign-in, the last upload and
/// the minimum-version gate, read afresh each time. Holds no state of its own; it announces
/// every change of the three services as its own. Main thread only.
class AccountPageModel {
public:
    /// Shown in place of an error that carries the backend's reply: the reply itself (often
    /// a whole web page) goes with a problem report, not onto the page.
    static constexpr std::string_view serverErrorText =
        "The Larkvale server couldn't handle the request (error %d). If this keeps "
        "happening, report a problem.";

    /// The three services must outlive the model. `format` writes the time of the last
    /// upload.
    static std::shared_ptr<AccountPageModel>
    create(LarkvaleConnection& connection, const SyncManager& sync,
           const UpdateControl& updateControl, MainQueue& mainQueue,
           FormatDefaults format = FormatDefaults::current());

    AccountPageModel(const AccountPageModel&) = delete;
    AccountPageModel& operator=(const AccountPageModel&) = delete;

    /// Emitted (on a later turn) after every change of the connection, the sync manager or
    /// the gate.
    const Signal<>& changed() const { return changed_; }

    bool isSignedIn() const;
    void signIn();
    void signOut();
    /// While a browser sign-in is waited on.
    bool isWaitingForSignIn() const;
    /// The sign-in page to open by hand, while one is waited on and the browser could not be
    /// opened.
    std::optional<std::string> signInAddress() const;
    /// Gives up the sign-in waited on.
    void cancelSignIn();

    /// "Last synced 3:41 PM · 12 new events" while signed in after a successful upload.
    std::optional<std::string> syncSummary() const;
    /// The gate's message (or its default) while an update is required.
    std::optional<std::string> updateMessage() const;
    /// The sign-in error, else (signed in) the sync error, in words the user can read.
    std::optional<std::string> errorMessage() const;

    /// A failure text made readable: one that holds a backend reply ("HTTP 500: <html…")
    /// becomes `serverErrorText` with its status; every other text stays as it is.
    static std::string readableError(std::string_view error);

private:
    struct Token {};

public:
    AccountPageModel(Token, LarkvaleConnection& connection, const SyncManager& sync,
                     const UpdateControl& updateControl, MainQueue& mainQueue,
                     FormatDefaults format);

private:
    LarkvaleConnection& connection_;
    const SyncManager& sync_;
    const UpdateControl& updateControl_;
    FormatDefaults format_;
    Emitter<> changed_;
    Subscriptions subscriptions_;
};

} // namespace larkvale
