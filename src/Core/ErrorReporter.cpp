#include "Core/ErrorReporter.h"

#include "Core/APIClient.h"
#include "Core/AppConfig.h"
#include "Core/JSONCoding.h"
#include "Platform/CurlHttpTransport.h"
#include "Platform/Files.h"
#include "Platform/Text.h"

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <mutex>
#include <sys/utsname.h>
#include <typeinfo>

namespace larkvale {

struct ErrorReporter::Report {
    std::string name;
    std::string stackTrace;
    std::string source = "desktop";
    std::optional<std::string> appVersion;
    std::optional<std::string> operatingSystemVersion;

    void encode(JsonWriter& writer) const {
        writer.beginObject();
        writer.field("name", name);
        writer.field("stack_trace", stackTrace);
        writer.field("source", source);
        if (appVersion) {
            writer.field("app_version", *appVersion);
        }
        if (operatingSystemVersion) {
            writer.field("os_version", *operatingSystemVersion);
        }
        writer.endObject();
    }

    static Report decode(const boost::json::object& o) {
        return {Json::requiredString(o, "name"), Json::requiredString(o, "stack_trace"),
                Json::requiredString(o, "source"), Json::optionalString(o, "app_version"),
                Json::optionalString(o, "os_version")};
    }
};

namespace {

// The calling thread's stack, one frame a line, without this function's own frame.
[[gnu::noinline]] std::string callStack() {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    char** symbols = ::backtrace_symbols(frames, count);
    if (symbols == nullptr) {
        return {};
    }
    std::string text;
    for (int i = 1; i < count; ++i) {
        if (!text.empty()) {
            text += '\n';
        }
        text += symbols[i];
    }
    std::free(symbols); // NOLINT: backtrace_symbols allocates with malloc
    return text;
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled); // NOLINT: __cxa_demangle allocates with malloc
    return name;
}

// Appending one whole line at a time is what lets a crashing thread, a failed send and
// another process write to the file at once.
void appendPending(const std::filesystem::path& file, const ErrorReporter::Report& report) {
    try {
        // 0600: reports can hold file paths and window titles.
        Files::appendLine(file, JSONCoding::encode(report), 0600);
    } catch (...) {
        // An unencodable report is dropped; the reporter never reports itself.
    }
}

// Where the terminate handler records an uncaught exception: the started reporter's file.
struct CrashRecorder {
    const ErrorReporter* owner = nullptr;
    std::filesystem::path pendingFile;
    std::string appVersion;
    std::string operatingSystemVersion;
};

struct CrashState {
    std::mutex mutex;
    std::optional<CrashRecorder> recorder;
    std::terminate_handler previous = nullptr;
};

CrashState& crashState() {
    static auto* state = new CrashState; // never destroyed: a crash may come during exit
    return *state;
}

[[noreturn]] void recordUncaughtException() noexcept {
    auto& state = crashState();
    std::optional<CrashRecorder> recorder;
    std::terminate_handler previous = nullptr;
    {
        const std::lock_guard lock(state.mutex);
        recorder = state.recorder;
        previous = state.previous;
    }
    static std::atomic<bool> entered{false};
    const auto exception = std::current_exception();
    if (recorder && exception && !entered.exchange(true)) {
        try {
            const std::type_info* type = abi::__cxa_current_exception_type();
            std::string reason;
            try {
                std::rethrow_exception(exception);
            } catch (const std::exception& error) {
                reason = error.what();
            } catch (...) {
            }
            ErrorReporter::Report report;
            report.name = Text::sanitizedUtf8(
                "uncaught exception: " +
                (type != nullptr ? readableTypeName(*type) : std::string("unknown")) + ": " +
                (reason.empty() ? std::string("no reason") : reason));
            report.stackTrace = Text::sanitizedUtf8(callStack());
            report.appVersion = recorder->appVersion;
            report.operatingSystemVersion = recorder->operatingSystemVersion;
            appendPending(recorder->pendingFile, report);
        } catch (...) {
            // Out of memory while crashing: nothing more to save.
        }
    }
    if (previous != nullptr) {
        previous();
    }
    std::abort();
}

// A value of os-release: shell-style, optionally quoted, with backslash escapes.
std::optional<std::string> osReleaseValue(std::string_view text, std::string_view key) {
    for (const auto line : Text::nonEmptyLines(text)) {
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=') {
            continue;
        }
        auto raw = line.substr(key.size() + 1);
        if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') &&
            raw.back() == raw.front()) {
            raw = raw.substr(1, raw.size() - 2);
        }
        std::string value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size()) {
                ++i;
            }
            value += raw[i];
        }
        return value;
    }
    return std::nullopt;
}

} // namespace

ErrorReporter::ErrorReporter(Setup setup)
    : pendingFile_(setup.storageDirectory / pendingFileName),
      environment_(std::move(setup.environment)),
      configuredBackendURL_(std::move(setup.configuredBackendURL)),
      transport_(std::move(setup.transport)), appVersion_(std::move(setup.appVersion)),
      operatingSystemVersion_(std::move(setup.operatingSystemVersion)) {}

ErrorReporter::~ErrorReporter() {
    auto& state = crashState();
    const std::lock_guard lock(state.mutex);
    if (state.recorder && state.recorder->owner == this) {
        state.recorder.reset();
    }
}

ErrorReporter& ErrorReporter::shared() {
    static auto* reporter = new ErrorReporter(systemSetup());
    return *reporter;
}

ErrorReporter::Setup ErrorReporter::systemSetup() {
    const auto& config = AppConfig::current();
    return {config.applicationSupportDirectory(), processEnvironment(), config.backendURLString(),
            CurlHttpTransport::shared(),          appVersion(),         operatingSystemVersion()};
}

void ErrorReporter::start() {
    {
        auto& state = crashState();
        const std::lock_guard lock(state.mutex);
        state.recorder = CrashRecorder{this, pendingFile_, appVersion_, operatingSystemVersion_};
        const auto previous = std::set_terminate(&recordUncaughtException);
        // A second reporter's start must not make the handler call itself.
        if (previous != &recordUncaughtException) {
            state.previous = previous;
        }
    }
    queue_.post([this] {
        if (hasStarted_) {
            return;
        }
        hasStarted_ = true;
        auto waiting = std::move(reportsAwaitingStart_);
        reportsAwaitingStart_.clear();
        for (auto& report : waiting) {
            send(std::move(report));
        }
        flushPendingFile();
    });
}

void ErrorReporter::report(std::string_view message, std::optional<std::string_view> detail,
                           std::string_view context) {
    auto name = Text::sanitizedUtf8(std::string(context) + ": " + std::string(message));
    auto stackTrace = callStack();
    if (detail) {
        stackTrace = std::string(*detail) + "\n\n" + stackTrace;
    }
    queue_.post(
        [this, name = std::move(name), stackTrace = Text::sanitizedUtf8(stackTrace)]() mutable {
            if (reportedNames_.size() >= maxReportsPerLaunch || reportedNames_.contains(name)) {
                return;
            }
            reportedNames_.insert(name);
            Report report{std::move(name), std::move(stackTrace), "desktop", appVersion_,
                          operatingSystemVersion_};
            if (hasStarted_) {
                send(std::move(report));
            } else {
                reportsAwaitingStart_.push_back(std::move(report));
            }
        });
}

void ErrorReporter::report(const std::exception& error, std::string_view context) {
    const std::string detail = readableTypeName(typeid(error)) + ": " + error.what();
    report(error.what(), detail, context);
}

void ErrorReporter::waitUntilIdle() {
    queue_.waitUntilIdle(); // first: its tasks hand sends to sender_
    sender_.waitUntilIdle();
}

void ErrorReporter::send(Report report) {
    sender_.post([this, report = std::move(report)] {
        try {
            const auto client =
                APIClient::fromEnvironment(environment_, configuredBackendURL_, transport_);
            client.post(reportPath, JSONCoding::encode(report));
        } catch (...) {
            // No usable backend address, no connection or a refusal: keep it for next time.
            persist(report);
        }
    });
}

void ErrorReporter::persist(const Report& report) const {
    appendPending(pendingFile_, report);
}

void ErrorReporter::flushPendingFile() {
    const auto contents = Files::takeAll(pendingFile_);
    if (!contents) {
        return;
    }
    auto lines = Text::nonEmptyLines(*contents);
    if (lines.size() > maxPendingReports) {
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(maxPendingReports));
    }
    // These were counted in the launch that made them; the name rules do not apply again.
    for (const auto line : lines) {
        try {
            send(JSONCoding::decode<Report>(line));
        } catch (const std::exception&) {
            // An unreadable line is skipped; the others still go.
        }
    }
}

std::string ErrorReporter::operatingSystemVersion() {
    auto osRelease = Files::readAll("/etc/os-release");
    if (!osRelease) {
        osRelease = Files::readAll("/usr/lib/os-release");
    }
    utsname system{};
    const bool hasKernel = ::uname(&system) == 0;
    return operatingSystemVersion(osRelease.value_or(""), hasKernel ? system.release : "");
}

std::string ErrorReporter::operatingSystemVersion(std::string_view osRelease,
                                                  std::string_view kernelRelease) {
    auto name = osReleaseValue(osRelease, "PRETTY_NAME").value_or("");
    if (name.empty()) {
        name = osReleaseValue(osRelease, "NAME").value_or("");
    }
    const std::string kernel(kernelRelease);
    if (name.empty()) {
        return kernel.empty() ? "Linux" : Text::sanitizedUtf8("Linux " + kernel);
    }
    return Text::sanitizedUtf8(kernel.empty() ? name : name + " (Linux " + kernel + ")");
}

} // namespace larkvale
