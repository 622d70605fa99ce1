#include "Pages/ReportProblemModel.h"

#include "Pages/NumberText.h"
#include "Platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace larkvale {

using ReporterState = ProblemReporter::State;

std::shared_ptr<ReportProblemModel> ReportProblemModel::create(ProblemReporter& reporter,
                                                               const LarkvaleConnection& connection,
                                                               MainQueue& mainQueue,
                                                               Locale locale) {
    auto model = std::make_shared<ReportProblemModel>(Token{}, reporter, connection, mainQueue,
                                                      std::move(locale));
    model->subscriptions_.forward(
        model, [](ReportProblemModel& target) { target.changed_.emit(); }, reporter.state(),
        connection.isSignedIn(), model->message_.changed(), model->email_.changed(),
        model->includesDiagnostics_.changed());
    return model;
}

ReportProblemModel::ReportProblemModel(Token, ProblemReporter& reporter,
                                       const LarkvaleConnection& connection, MainQueue& mainQueue,
                                       Locale locale)
    : reporter_(reporter), connection_(connection), locale_(std::move(locale)),
      subscriptions_(mainQueue) {}

std::size_t ReportProblemModel::messageLength(std::string_view message) {
    const std::string text = Text::sanitizedUtf8(Text::trimmed(message));
    // Every scalar has exactly one byte that is not a continuation byte.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

bool ReportProblemModel::canSend(std::string_view message, std::optional<std::string_view> email) {
    const std::size_t length = messageLength(message);
    if (length == 0 || length > ProblemReporter::maximumMessageLength) {
        return false;
    }
    return !email || ProblemReporter::isValidEmail(Text::trimmed(*email));
}

bool ReportProblemModel::showsEmailField() const {
    return !isSignedIn();
}

std::string ReportProblemModel::diagnostics() const {
    return reporter_.diagnostics();
}

bool ReportProblemModel::isSending() const {
    return reporter_.state().value().kind == ReporterState::Kind::sending;
}

bool ReportProblemModel::isSent() const {
    return reporter_.state().value().kind == ReporterState::Kind::sent;
}

std::optional<std::string> ReportProblemModel::failureMessage() const {
    const ReporterState& state = reporter_.state().value();
    if (state.kind != ReporterState::Kind::failed) {
        return std::nullopt;
    }
    return state.failureMessage;
}

std::optional<std::string> ReportProblemModel::messageLengthWarning() const {
    const std::size_t length = messageLength(message_.value());
    if (length <= ProblemReporter::maximumMessageLength) {
        return std::nullopt;
    }
    return "Keep it under " + NumberText::grouped(ProblemReporter::maximumMessageLength, locale_) +
           " characters (" + NumberText::grouped(static_cast<std::int64_t>(length), locale_) +
           " now).";
}

std::optional<std::string> ReportProblemModel::emailHint() const {
    // A disabled Send with no word of why left the user guessing at the address.
    if (isSignedIn() || isSending() || !canSend(message_.value(), std::nullopt) ||
        canSend(message_.value(), std::string_view(email_.value()))) {
        return std::nullopt;
    }
    return std::string(Text::trimmed(email_.value()).empty() ? emailMissingHint : emailInvalidHint);
}

bool ReportProblemModel::canSend() const {
    if (isSending()) {
        return false;
    }
    // Signed in, the field is hidden and whatever it still holds plays no part.
    return isSignedIn() ? canSend(message_.value(), std::nullopt)
                        : canSend(message_.value(), std::string_view(email_.value()));
}

void ReportProblemModel::send() {
    if (!canSend()) {
        return;
    }
    reporter_.send(message_.value(), isSignedIn() ? std::string_view() : email_.value(),
                   includesDiagnostics_.value());
}

void ReportProblemModel::startOver() {
    message_.set("");
    includesDiagnostics_.set(true);
    reporter_.reset();
}

void ReportProblemModel::pageDidAppear() {
    if (isSent()) {
        startOver();
    }
}

} // namespace larkvale
