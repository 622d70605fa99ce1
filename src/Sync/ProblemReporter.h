#pragma once

#include "Platform/BackgroundTasks.h"
#include "Platform/Environment.h"
#include "Platform/HttpTransport.h"
#include "Platform/JsonWriter.h"
#include "Platform/Lifetime.h"
#include "Platform/MainQueue.h"
#include "Platform/Published.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

class ErrorReporter;
class LarkvaleConnection;
class SyncManager;
class UpdateControl;

/// Sends the problem report the user writes in the "Report a Problem" window, signed in or
/// not, optionally with a few lines about sign-in, sync and the minimum-version gate, and
/// turns a failed send into the one line the window shows. Lives on the main thread; only
/// the request itself runs off it.
class ProblemReporter {
public:
    /// The progress of the current report.
    struct State {
        enum class Kind { failed, idle, sending, sent };

        Kind kind = Kind::idle;
        /// What the window shows; set for a failed send only.
        std::string failureMessage;

        static State failed(std::string message) { return {Kind::failed, std::move(message)}; }
        static State idle() { return {Kind::idle, {}}; }
        static State sending() { return {Kind::sending, {}}; }
        static State sent() { return {Kind::sent, {}}; }

        bool operator==(const State&) const = default;
    };

    /// The body of one report; the token travels in the header, never in the body.
    struct Report {
        std::optional<std::string> token;
        std::string message;
        std::optional<std::string> email;
        std::string appVersion;
        std::string operatingSystemVersion;
        std::optional<std::string> diagnostics;

        /// "message", "email", "app_version", "os_version", "diagnostics", in this order;
        /// an absent one is left out.
        void encode(JsonWriter& writer) const;

        bool operator==(const Report&) const = default;
    };

    /// The backend call: runs off the main thread and throws when the report was not taken.
    struct Transport {
        std::function<void(const Report&)> post;

        /// POSTs to "api/report_desktop_problem/" through a backend client made from
        /// "BACKEND_URL" in `environment`, else `configuredBackendURL`, carrying the report's
        /// token when it has one.
        static Transport backend(Environment environment, std::string configuredBackendURL,
                                 std::shared_ptr<HttpTransport> http);
    };

    /// What the reporter works with; the composition root passes the real ones.
    struct Services {
        MainQueue& mainQueue;
        BackgroundTasks& backgroundTasks;
        ErrorReporter& errorReporter;
        std::string appVersion;
        /// The operating system's readable version, e.g. "Debian GNU/Linux 12 (Linux 6.1)".
        std::string operatingSystemVersion;
        Environment environment;
        std::string configuredBackendURL;
        std::shared_ptr<HttpTransport> http;
    };

    /// The report form takes 1 to this many Unicode scalars, counted after trimming.
    static constexpr std::size_t maximumMessageLength = 10000;
    static constexpr std::string_view reportPath = "api/report_desktop_problem/";
    static constexpr std::string_view fallbackFailureMessage =
        "Couldn't send your report. Check your connection and try again.";
    static constexpr std::string_view reportContext = "problem report";

    /// The connection, the sync manager and the gate must outlive the reporter.
    ProblemReporter(const LarkvaleConnection& connection, const SyncManager& sync,
                    const UpdateControl& updateControl, Services services);
    ProblemReporter(const LarkvaleConnection& connection, const SyncManager& sync,
                    const UpdateControl& updateControl, Services services, Transport transport);
    ~ProblemReporter();

    ProblemReporter(const ProblemReporter&) = delete;
    ProblemReporter& operator=(const ProblemReporter&) = delete;

    const Published<State>& state() const { return state_; }

    /// Sends a report of the trimmed message, with the trimmed address (none when `email`
    /// is blank) and, when asked, the diagnostics as they are now. Does nothing while a
    /// report is being sent; the outcome is the new state.
    void send(std::string_view message, std::string_view email, bool includeDiagnostics);
    /// Back to idle, for a window that starts over.
    void reset();

    /// Sign-in, last sync and gate, one fact a line.
    std::string diagnostics() const;

    /// The whole text is one or more characters other than "@", an "@", then characters
    /// other than "@" holding a full stop with at least one character on either side.
    static bool isValidEmail(std::string_view text);

private:
    void finishSend(std::exception_ptr failure);
    std::string failureMessage(std::exception_ptr failure);

    const LarkvaleConnection& connection_;
    const SyncManager& sync_;
    const UpdateControl& updateControl_;
    Services services_;
    Transport transport_;
    Publisher<State> state_{State::idle()};
    // Guards the completions of sends in flight: a reporter gone meanwhile ignores them.
    Lifetime lifetime_;
};

} // namespace larkvale
