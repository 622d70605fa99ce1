#pragma once

#include "Platform/Files.h"
#include "Storage/JSONLines.h"
#include "Storage/LogSyncCursor.h"
#include "Storage/SyncCursorLog.h"

#include <cerrno>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace larkvale {

/// Files a report of a failure that could cost rows without anyone noticing: a message that
/// names it, the system's reason when there is one, and the log as the context.
using LogFailureReport = std::function<void(
    std::string_view message, std::optional<std::string_view> detail, std::string_view context)>;

/// What the two JSON Lines logs share: one `Row` a line, dated by `dateOf`, appended under the
/// log's own lock and rewritten through a temporary file that carries the upload cursor.
/// Every operation holds that lock from start to end; the sync-state file's lock is taken
/// only inside it. Nothing throws once made: a failure that could lose rows unseen is
/// reported once to the log's failure report, every other failure just gives an empty result.
template <class Store, class Row, Date Row::*dateOf>
class LogFile : public Store, public SyncCursorLog {
public:
    using typename Store::Predicate;
    using typename Store::Transform;

    static constexpr std::int64_t defaultReadChunkSize = 65536;

    const std::filesystem::path& fileURL() const { return cursor_.logFile(); }
    std::int64_t readChunkSize() const { return readChunkSize_; }

    void append(const Row& row) noexcept final {
        guarded("append", [&] {
            // Encoded before the lock, so a slow encode never holds up readers.
            const auto line = JSONLines::encodeLine(row);
            if (!line) {
                report("A row could not be encoded and was not stored", std::nullopt);
                return;
            }
            const std::scoped_lock lock(mutex_);
            if (!JSONLines::appendLine(*line, fileURL())) {
                const int error = errno;
                report("A row could not be appended", std::system_category().message(error));
            }
        });
    }

    void purge(const Predicate& matches) noexcept final {
        rewrite([&](const Row& row) { return matches(row) ? std::nullopt : std::optional(row); });
    }

    void rewrite(const Transform& transform) noexcept final {
        guarded("rewrite", [&] {
            const std::scoped_lock lock(mutex_);
            const auto context = decodingContext();
            if (cursor_.rewrite(
                    [&](std::string_view line) { return rewritten(line, transform, context); })) {
                logReplaced();
                return;
            }
            const int error = errno;
            if (std::error_code missing; std::filesystem::exists(fileURL(), missing)) {
                // The log is as it was; what was to be removed is still there.
                report("The log could not be rewritten", std::system_category().message(error));
            }
        });
    }

    using SyncCursorLog::unsyncedTail;

    Tail unsyncedTail(std::size_t maxBytes) noexcept final {
        return guarded("unsyncedTail", [&] {
            const std::scoped_lock lock(mutex_);
            return cursor_.unsyncedTail(maxBytes);
        });
    }

    bool advanceSyncCursor(std::uint64_t byteCount, std::int64_t generation) noexcept final {
        return guarded("advanceSyncCursor", [&] {
            const std::scoped_lock lock(mutex_);
            return cursor_.advance(byteCount, generation);
        });
    }

protected:
    /// Creates the storage directory, removes what interrupted rewrites left and ends a torn
    /// last line, so that the next append starts a line of its own.
    LogFile(const std::filesystem::path& file, std::int64_t readChunkSize,
            SyncStateFile& syncStateFile, SyncedLog log, std::string_view context,
            LogFailureReport failureReport)
        : readChunkSize_(readChunkSize > 0 ? readChunkSize : defaultReadChunkSize),
          cursor_(file, syncStateFile, log), context_(context), report_(std::move(failureReport)) {
        // Said by every caller, so that no log reports into another storage directory's
        // error queue (a shared reporter's is the user's real one).
        if (!report_) {
            throw std::invalid_argument("A log needs somewhere to report its failures");
        }
        Files::createDirectories(file.parent_path());
        JSONLines::removeRewriteLeftovers(file);
        JSONLines::repairTrailingNewline(file);
    }

    ~LogFile() override = default;

    /// The rows dated in the interval, in file order.
    std::vector<Row> rowsIn(const DateInterval& interval) noexcept {
        return guarded("interval read", [&] {
            const std::scoped_lock lock(mutex_);
            return JSONLines::rows<Row>(
                interval, fileURL(), readChunkSize_, [](const Row& row) { return row.*dateOf; },
                decodingContext());
        });
    }

    /// Runs `body`, turning anything it throws into a report and an empty result.
    template <class Body>
    auto guarded(std::string_view operation, Body&& body) noexcept -> decltype(body()) {
        using Result = decltype(body());
        try {
            return body();
        } catch (const std::exception& error) {
            report("Unexpected failure in " + std::string(operation), error.what());
        } catch (...) {
            report("Unexpected failure in " + std::string(operation), std::nullopt);
        }
        if constexpr (!std::is_void_v<Result>) {
            return Result{};
        }
    }

    void report(std::string_view message, std::optional<std::string_view> detail) noexcept {
        try {
            report_(message, detail, context_);
        } catch (...) {
            // Reporting is best effort; it must never take the log down with it.
        }
    }

    /// Called under the lock once a rewrite has put a new file in the log's place.
    virtual void logReplaced() {}

    /// What reading a row takes from outside it; asked at each read.
    virtual JSONCoding::DecodingContext decodingContext() const { return {}; }

    // Held for the whole of every operation.
    std::mutex mutex_;

private:
    // A row that does not decode is dropped; a row the transform gives back unchanged keeps
    // its bytes.
    std::optional<std::string> rewritten(std::string_view line, const Transform& transform,
                                         const JSONCoding::DecodingContext& context) {
        const auto row = JSONLines::decodeLine<Row>(line, context);
        if (!row) {
            return std::nullopt;
        }
        const auto result = transform(*row);
        if (!result) {
            return std::nullopt;
        }
        if (*result == *row) {
            return std::string(line);
        }
        auto encoded = JSONLines::encodeLine(*result);
        if (!encoded) {
            report("A rewritten row could not be encoded; the row was kept as it was",
                   std::nullopt);
            return std::string(line);
        }
        encoded->pop_back(); // the line feed
        return encoded;
    }

    const std::int64_t readChunkSize_;
    const LogSyncCursor cursor_;
    const std::string context_;
    const LogFailureReport report_;
};

} // namespace larkvale
