#pragma once

#include "Platform/Environment.h"
#include "Platform/HttpTransport.h"
#include "Platform/WorkQueue.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// Sends reports of unexpected failures to the backend ("api/report_error/").
///
/// Each launch reports a name ("<context>: <message>") at most once and at most 50 names
/// in all, so a failure that repeats in a loop costs one report. Reports made before
/// `start()` wait in memory; reports that cannot be sent, and uncaught exceptions, go to
/// the pending-reports file in the storage directory and are sent at the next start (the
/// newest 100). Never throws and never reports its own failures.
///
/// The state lives on a serial queue of its own and sends run on a second one, so callers
/// never block and the state never waits for the network.
class ErrorReporter {
public:
    struct Setup {
        /// Where the pending-reports file lives.
        std::filesystem::path storageDirectory;
        /// Consulted for "BACKEND_URL" at each send.
        Environment environment;
        /// The backend address when the environment names none.
        std::string configuredBackendURL;
        std::shared_ptr<HttpTransport> transport;
        std::string appVersion;
        std::string operatingSystemVersion;
    };

    static constexpr std::size_t maxReportsPerLaunch = 50;
    static constexpr std::size_t maxPendingReports = 100;
    static constexpr std::string_view pendingFileName = "pending-error-reports.jsonl";
    static constexpr std::string_view reportPath = "api/report_error/";

    explicit ErrorReporter(Setup setup);
    /// Finishes what is queued (sends included), then stops.
    ~ErrorReporter();

    ErrorReporter(const ErrorReporter&) = delete;
    ErrorReporter& operator=(const ErrorReporter&) = delete;

    /// The running program's reporter: the configured storage directory and backend, the
    /// process environment, the shared libcurl transport. Made on first use; never
    /// destroyed, so a report in flight at exit never holds the program up.
    static ErrorReporter& shared();
    /// What `shared()` is made from.
    static Setup systemSetup();

    /// Records uncaught exceptions from now on (then hands them to the terminate handler
    /// installed before), sends the reports made so far, then the pending-reports file's.
    /// Once per process.
    void start();

    /// Files a report named "<context>: <message>" whose stack trace is the detail, a blank
    /// line and the calling thread's call stack (the call stack alone without a detail).
    /// Returns at once; callable from any thread.
    void report(std::string_view message, std::optional<std::string_view> detail,
                std::string_view context);
    /// The message is `error.what()`, the detail its type and `what()`.
    void report(const std::exception& error, std::string_view context);

    const std::filesystem::path& pendingFile() const { return pendingFile_; }

    /// Blocks until every report filed so far has been sent or persisted.
    void waitUntilIdle();

    /// PRETTY_NAME of os-release with the kernel release of uname, e.g.
    /// "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)".
    static std::string operatingSystemVersion();
    static std::string operatingSystemVersion(std::string_view osRelease,
                                              std::string_view kernelRelease);

    struct Report;

private:
    void send(Report report);
    void persist(const Report& report) const;
    void flushPendingFile();

    const std::filesystem::path pendingFile_;
    const Environment environment_;
    const std::string configuredBackendURL_;
    const std::shared_ptr<HttpTransport> transport_;
    const std::string appVersion_;
    const std::string operatingSystemVersion_;

    // Touched only on queue_.
    std::set<std::string, std::less<>> reportedNames_;
    bool hasStarted_ = false;
    std::vector<Report> reportsAwaitingStart_;

    // Declared last so that they stop first: queue_ (which posts to sender_) before sender_.
    WorkQueue sender_;
    WorkQueue queue_;
};

} // namespace larkvale
