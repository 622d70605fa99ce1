#include "Sync/ProblemReporter.h"

#include "AppUpdateControl/UpdateControl.h"
#include "Core/APIClient.h"
#include "Core/APIClientError.h"
#include "Core/ErrorReporter.h"
#include "Core/JSONCoding.h"
#include "OAuth/LarkvaleConnection.h"
#include "Platform/Iso8601.h"
#include "Platform/Json.h"
#include "Platform/Text.h"
#include "Sync/SyncManager.h"

namespace larkvale {

namespace {

// The first "base_error" among the fields of a validation rejection ({"sub_errors": {field:
// {"base_error": text}}}), in the order the backend wrote them. None when the body is not
// such a rejection or names no base error.
std::optional<std::string> fieldError(const std::string& body) {
    try {
        const auto parsed = Json::parse(body);
        const auto* fields = Json::optionalObject(Json::object(parsed), "sub_errors");
        if (fields == nullptr) {
            return std::nullopt;
        }
        std::optional<std::string> first;
        // Every field must read, as the backend's format says, before any counts.
        for (const auto& field : *fields) {
            auto baseError = Json::optionalString(Json::object(field.value()), "base_error");
            if (!first) {
                first = std::move(baseError);
            }
        }
        return first;
    } catch (const Json::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

void ProblemReporter::Report::encode(JsonWriter& writer) const {
    writer.beginObject().field("message", message);
    JSONCoding::writeOptional(writer, "email", email);
    writer.field("app_version", appVersion).field("os_version", operatingSystemVersion);
    JSONCoding::writeOptional(writer, "diagnostics", diagnostics);
    writer.endObject();
}

ProblemReporter::Transport
ProblemReporter::Transport::backend(Environment environment, std::string configuredBackendURL,
                                    std::shared_ptr<HttpTransport> http) {
    return {[environment = std::move(environment),
             configuredBackendURL = std::move(configuredBackendURL),
             http = std::move(http)](const Report& report) {
        APIClient client = APIClient::fromEnvironment(environment, configuredBackendURL, http);
        client.setToken(report.token);
        JsonWriter body;
        report.encode(body);
        client.post(reportPath, body.take());
    }};
}

ProblemReporter::ProblemReporter(const LarkvaleConnection& connection, const SyncManager& sync,
                                 const UpdateControl& updateControl, Services services)
    : ProblemReporter(
          connection, sync, updateControl, services,
          Transport::backend(services.environment, services.configuredBackendURL, services.http)) {}

ProblemReporter::ProblemReporter(const LarkvaleConnection& connection, const SyncManager& sync,
                                 const UpdateControl& updateControl, Services services,
                                 Transport transport)
    : connection_(connection), sync_(sync), updateControl_(updateControl),
      services_(std::move(services)), transport_(std::move(transport)) {}

ProblemReporter::~ProblemReporter() = default;

void ProblemReporter::send(std::string_view message, std::string_view email,
                           bool includeDiagnostics) {
    assertMainThread(services_.mainQueue);
    if (state_.value().kind == State::Kind::sending) {
        return;
    }
    state_.set(State::sending());

    // Typed text is valid UTF-8 already; a pasted stray byte must not cost the report.
    std::string address = Text::sanitizedUtf8(Text::trimmed(email));
    Report report{connection_.token(),
                  Text::sanitizedUtf8(Text::trimmed(message)),
                  address.empty() ? std::nullopt : std::optional(std::move(address)),
                  services_.appVersion,
                  services_.operatingSystemVersion,
                  includeDiagnostics ? std::optional(diagnostics()) : std::nullopt};
    runInBackground(
        services_.backgroundTasks, services_.mainQueue,
        [post = transport_.post, report = std::move(report)] { post(report); },
        lifetime_.guard([this](BackgroundResult<void> result) { finishSend(result.error()); }));
}

void ProblemReporter::reset() {
    assertMainThread(services_.mainQueue);
    state_.set(State::idle());
}

void ProblemReporter::finishSend(std::exception_ptr failure) {
    if (!failure) {
        state_.set(State::sent());
        return;
    }
    state_.set(State::failed(failureMessage(failure)));
}

std::string ProblemReporter::failureMessage(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const APIClientError& error) {
        if (error.kind() == APIClientError::Kind::httpError && error.statusCode() == 400) {
            // The backend's own words about what the user can fix.
            if (auto text = fieldError(error.body())) {
                return std::move(*text);
            }
        }
        services_.errorReporter.report(error, reportContext);
    } catch (const std::exception& error) {
        services_.errorReporter.report(error, reportContext);
    } catch (...) {
        services_.errorReporter.report("unknown failure", std::nullopt, reportContext);
    }
    return std::string(fallbackFailureMessage);
}

std::string ProblemReporter::diagnostics() const {
    const auto& lastSync = sync_.lastSyncDate().value();
    std::string text = "Signed in: ";
    text += connection_.isSignedIn().value() ? "yes" : "no";
    text += "\nLast sync: ";
    text += lastSync ? Iso8601::format(*lastSync) : "never";
    text += "\nEvents in last sync: " + std::to_string(sync_.lastSyncedCount().value());
    text += "\nMinutes in last sync: " + std::to_string(sync_.lastSyncedMinuteCount().value());
    if (const auto& error = sync_.lastError().value()) {
        text += "\nLast sync error: " + *error;
    }
    if (const auto& error = connection_.lastError().value()) {
        text += "\nLast sign-in error: " + *error;
    }
    if (updateControl_.updateRequired().value()) {
        text += "\nUpdate required: minimum version ";
        text += updateControl_.minimumAppVersion().value().value_or("unknown");
    }
    return text;
}

bool ProblemReporter::isValidEmail(std::string_view text) {
    const auto at = text.find('@');
    if (at == 0 || at == std::string_view::npos ||
        text.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view domain = text.substr(at + 1);
    // A full stop with something before and after it, i.e. one that is neither first nor last.
    return domain.size() >= 3 &&
           domain.substr(1, domain.size() - 2).find('.') != std::string_view::npos;
}

} // namespace larkvale
