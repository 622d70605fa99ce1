#pragma once

#include "Components/Binding.h"
#include "OAuth/LarkvaleConnection.h"
#include "Pages/Locale.h"
#include "Pages/Subscriptions.h"
#include "Platform/MainQueue.h"
#include "Platform/Signal.h"
#include "Sync/ProblemReporter.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// The "Report a Problem" window: what the user types, whether it may be sent, and the
/// reporter's progress. A signed-out user must give a reply address. Main thread only.
class ReportProblemModel {
public:
    static constexpr std::string_view introduction =
        "Tell us what went wrong and we'll get back to you by email.";
    static constexpr std::string_view confirmation =
        "Thanks \u2014 we'll get back to you by email.";
    static constexpr std::string_view emailMissingHint =
        "Add your email address so we can get back to you.";
    static constexpr std::string_view emailInvalidHint =
        "Enter a whole email address, like name@example.com.";

    /// The reporter and the connection must outlive the model. `locale` formats the numbers
    /// of the length warning.
    static std::shared_ptr<ReportProblemModel>
    create(ProblemReporter& reporter, const LarkvaleConnection& connection, MainQueue& mainQueue,
           Locale locale = Locale::current(Locale::Category::numbers));

    ReportProblemModel(const ReportProblemModel&) = delete;
    ReportProblemModel& operator=(const ReportProblemModel&) = delete;

    /// The fields the form edits.
    State<std::string>& message() { return message_; }
    State<std::string>& email() { return email_; }
    State<bool>& includesDiagnostics() { return includesDiagnostics_; }

    /// Emitted (on a later turn) after a change of a field, of the reporter's state or of
    /// the sign-in.
    const Signal<>& changed() const { return changed_; }

    bool showsEmailField() const;
    std::string diagnostics() const;
    bool isSending() const;
    bool isSent() const;
    std::optional<std::string> failureMessage() const;
    /// "Keep it under 10,000 characters (10,001 now)." past the limit; nothing otherwise.
    std::optional<std::string> messageLengthWarning() const;
    /// While signed out, why Send waits on the address once the message could go (missing
    /// or not a whole address); nothing otherwise.
    std::optional<std::string> emailHint() const;
    bool canSend() const;

    /// Unicode scalars after trimming whitespace and newlines at both ends.
    static std::size_t messageLength(std::string_view message);
    /// 1 to the reporter's maximum scalars; a given address must be valid once trimmed.
    static bool canSend(std::string_view message, std::optional<std::string_view> email);

    /// Hands the report to the reporter when it may be sent; returns at once.
    void send();
    /// An empty message with diagnostics on; the address stays as typed.
    void startOver();
    /// A window shown again after a sent report starts over; otherwise nothing changes.
    void pageDidAppear();

private:
    struct Token {};

public:
    ReportProblemModel(Token, ProblemReporter& reporter, const LarkvaleConnection& connection,
                       MainQueue& mainQueue, Locale locale);

private:
    bool isSignedIn() const { return connection_.isSignedIn().value(); }

    ProblemReporter& reporter_;
    const LarkvaleConnection& connection_;
    Locale locale_;
    State<std::string> message_;
    State<std::string> email_;
    State<bool> includesDiagnostics_{true};
    Emitter<> changed_;
    Subscriptions subscriptions_;
};

} // namespace larkvale
