#pragma once

#include "Core/RewriteOutcome.h"
#include "Platform/Files.h"
#include "Platform/IdlePriority.h"
#include "Storage/JSONLines.h"
#include "Storage/LogAppendQueue.h"
#include "Storage/LogOrder.h"
#include "Storage/LogRewriter.h"
#include "Storage/LogSyncCursor.h"
#include "Storage/SyncCursorLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <fcntl.h>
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

/// Where a log file keeps its rows and what it knows of them.
struct LogFilePlace {
    /// The log itself.
    std::filesystem::path file;
    /// Its side file of clock steps (`LogOrder`).
    std::filesystem::path orderFile;
    /// The member that dates a row, as the row's JSON names it.
    std::string_view dateKey;
};

/// What the two JSON Lines logs share: one `Row` a line, dated by `dateOf`, appended under the
/// log's own lock and rewritten through a temporary file that carries the upload cursor.
/// Appends are written by the log's own thread (`LogAppendQueue`), so the caller never waits on
/// the disk; every other operation first writes what waits, so it sees every row appended
/// before it. Every operation holds the log's lock from start to end but a rewrite, which
/// writes the new file from the bulk of the log without it, at idle priority, and takes it
/// only to carry over what was appended meanwhile and rename. The
/// sync-state file's lock is taken only inside the log's lock. The log is never opened
/// through a symlink, and a log that is not a regular file (a FIFO) fails at once. Nothing
/// throws once made: a failure that could lose rows unseen is reported once to the log's
/// failure report, every other failure just gives an empty result.
template <class Store, class Row, Date Row::*dateOf>
class LogFile : public Store, public SyncCursorLog {
public:
    using typename Store::Predicate;
    using typename Store::Transform;

    static constexpr std::int64_t defaultReadChunkSize = 65536;
    /// How much of the log a rewrite treats between points where its bulk can change thread.
    static constexpr std::uint64_t stepBytes = 1 << 20;

    const std::filesystem::path& fileURL() const { return cursor_.logFile(); }
    std::int64_t readChunkSize() const { return readChunkSize_; }

    /// Queues the row for the log's writer thread and returns without waiting on the disk.
    /// The row is in the file before any later read, upload or rewrite of the log looks.
    void append(const Row& row) noexcept final {
        guarded("append", [&] {
            // Encoded on the caller's thread, so that only rows that can be read are queued.
            auto line = JSONLines::encodeLine(row);
            if (!line) {
                report("A row could not be encoded and was not stored", std::nullopt);
                return;
            }
            if (!appends_.add({std::move(*line), row.*dateOf})) {
                const auto lock = lockLog(); // no writer thread: written here instead
            }
        });
    }

    /// Returns once every row appended before the call is in the file: at termination, when
    /// nothing may be left waiting.
    void flush() noexcept {
        guarded("flush", [&] { const auto lock = lockLog(); });
    }

    RewriteOutcome purge(const Predicate& matches) noexcept final {
        return rewrite(
            [&](const Row& row) { return matches(row) ? std::nullopt : std::optional(row); });
    }

    RewriteOutcome rewrite(const Transform& transform) noexcept final {
        return guarded("rewrite", [&] {
            const auto outcome = rewriteUnguarded(transform);
            if (outcome == RewriteOutcome::failed) {
                // The log is as it was; what was to be removed is still there.
                report("The log could not be rewritten", reason(errno));
            }
            return outcome;
        });
    }

    using SyncCursorLog::unsyncedTail;

    Tail unsyncedTail(std::size_t maxBytes) noexcept final {
        return guarded("unsyncedTail", [&]() -> Tail {
            const auto lock = lockLog();
            const auto reader = openForReading();
            const auto status = reader ? reader.status() : std::nullopt;
            if (!status) {
                return {{}, cursor_.generation()};
            }
            return cursor_.unsyncedTail(reader, *status, maxBytes);
        });
    }

    Advance advanceSyncCursor(std::uint64_t byteCount, std::int64_t generation) noexcept final {
        return guarded("advanceSyncCursor", [&]() -> Advance {
            const auto lock = lockLog();
            const auto reader = openForReading();
            const auto status = reader ? reader.status() : std::nullopt;
            if (!status) {
                return {};
            }
            return cursor_.advance(reader, *status, byteCount, generation);
        });
    }

protected:
    /// Creates the storage directory, removes what interrupted rewrites left and ends a torn
    /// last line, so that the next append starts a line of its own.
    LogFile(const LogFilePlace& place, std::int64_t readChunkSize, SyncStateFile& syncStateFile,
            SyncedLog log, std::string_view context, LogFailureReport failureReport)
        : readChunkSize_(readChunkSize > 0 ? readChunkSize : defaultReadChunkSize),
          cursor_(place.file, syncStateFile, log), orderFile_(place.orderFile),
          order_(place.orderFile), dateKey_(place.dateKey), context_(context),
          report_(std::move(failureReport)) {
        // Said by every caller, so that no log reports into another storage directory's
        // error queue (a shared reporter's is the user's real one).
        if (!report_) {
            throw std::invalid_argument("A log needs somewhere to report its failures");
        }
        Files::createDirectories(place.file.parent_path());
        JSONLines::removeRewriteLeftovers(place.file);
        JSONLines::repairTrailingNewline(place.file);
    }

    ~LogFile() override = default;

    /// The rows dated in the interval, in file order, however far out of time order they
    /// were appended.
    std::vector<Row> rowsIn(const DateInterval& interval) noexcept {
        return guarded("interval read", [&]() -> std::vector<Row> {
            const auto lock = lockLog();
            const auto reader = openForReading();
            const auto status = reader ? reader.status() : std::nullopt;
            if (!status) {
                return {};
            }
            order_.catchUp(reader, *status, dateOfLine());
            return JSONLines::rows<Row>(
                interval, reader, order_.spans(interval, status->size), readChunkSize_,
                [](const Row& row) { return row.*dateOf; }, decodingContext());
        });
    }

    /// Takes the log's lock and writes the rows that wait, so that what follows sees them.
    std::unique_lock<std::mutex> lockLog() {
        std::unique_lock lock(mutex_);
        writeWaiting();
        return lock;
    }

    /// Opens the log for reading, under the lock. A missing log is no failure; any other
    /// (a symlink, a FIFO, no permission) is reported.
    FileDescriptor openForReading() {
        auto reader = JSONLines::openLog(fileURL(), O_RDONLY);
        if (!reader && errno != ENOENT) {
            report("The log could not be opened", reason(errno));
        }
        return reader;
    }

    /// The order of the rows, under the lock, brought up to the log open as `reader`.
    const LogOrder& orderOf(const FileDescriptor& reader, const FileStatus& status) {
        order_.catchUp(reader, status, dateOfLine());
        return order_;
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

    /// What reading a row takes from outside it; asked at each read and rewrite, on the
    /// caller's thread.
    virtual JSONCoding::DecodingContext decodingContext() const { return {}; }

    // Held for the whole of every operation but the bulk of a rewrite; taken through
    // `lockLog` where the operation must see every row appended before it.
    std::mutex mutex_;

private:
    static std::string reason(int error) {
        // openLog's only EINVAL: the log is there but is no regular file.
        return error == EINVAL ? "not a regular file" : std::system_category().message(error);
    }

    JSONLines::LineDate dateOfLine() const {
        return [key = dateKey_](std::string_view line) -> std::optional<Date> {
            if (const auto date = JSONLines::dateMember(line, key)) {
                return date;
            }
            const auto row = JSONLines::decodeLine<Row>(line);
            return row ? std::optional<Date>((*row).*dateOf) : std::nullopt;
        };
    }

    // Under the lock: the waiting rows, in the order appended.
    void writeWaiting() {
        const auto rows = appends_.take();
        if (rows.empty()) {
            return;
        }
        const auto log = JSONLines::openLog(fileURL(), O_RDWR | O_APPEND | O_CREAT, 0644);
        const int openError = errno;
        for (const auto& row : rows) {
            const auto appended = log ? JSONLines::appendLine(log, row.line) : std::nullopt;
            if (!appended) {
                report("A row could not be appended", reason(log ? errno : openError));
                continue;
            }
            noteAppended(log, *appended, row.date);
        }
    }

    void noteAppended(const FileDescriptor& log, const JSONLines::AppendedLine& appended,
                      Date date) {
        const auto status = log.status();
        if (!status) {
            return;
        }
        if (order_.isCurrent(status->identifier, appended.start)) {
            order_.note(appended.start, appended.end - appended.start - 1, date);
            order_.save(log, status->identifier);
        } else {
            order_.catchUp(log, *status, dateOfLine());
        }
    }

    // The bulk of the log, as it was when the rewrite began, is read and written without the
    // lock; the lock is taken again only to treat the lines appended meanwhile, carry the
    // cursor and rename. Rewrites never overlap each other.
    RewriteOutcome rewriteUnguarded(const Transform& transform) {
        const std::scoped_lock rewriting(rewriteMutex_);
        FileDescriptor reader;
        FileStatus before;
        {
            const auto lock = lockLog();
            reader = JSONLines::openLog(fileURL(), O_RDONLY);
            const auto status = reader ? reader.status() : std::nullopt;
            if (!status) {
                return !reader && errno == ENOENT ? RewriteOutcome::unchanged
                                                  : RewriteOutcome::failed;
            }
            before = *status;
        }

        LogOrder newOrder(orderFile_);
        const auto lineDate = dateOfLine();
        const auto context = decodingContext();
        bool unencodable = false;
        LogRewriter rewriter(
            fileURL(),
            [&](std::string_view line) { return rewritten(line, transform, context, unencodable); },
            [&](std::uint64_t start, std::string_view line) {
                newOrder.note(start, line.size(), lineDate(line));
            });
        // The bulk holds no lock, so it runs at idle priority: seconds of work on a long log
        // that would otherwise take a core from the main thread on a busy machine. It goes
        // in steps, so that a purge the user waits for can take it over.
        bool fed = false;
        bool orderSaved = false;
        int error = 0;
        IdlePriority::runInSteps([&] {
            if (rewriter.bytesFed() < before.size) {
                fed = rewriter.feed(reader,
                                    std::min(before.size, rewriter.bytesFed() + stepBytes));
                error = errno;
                return fed;
            }
            fed = catchUp(reader, rewriter) && rewriter.flush();
            error = errno;
            // The new file keeps its identity through the rename, so its order can be saved
            // now; the few lines carried over below are noted by the next catch-up.
            if (fed) {
                if (const auto output = rewriter.output()) {
                    newOrder.save(output->first, output->second.identifier, true);
                    orderSaved = true;
                }
            }
            return false;
        });
        reportUnencodable(unencodable);
        if (!fed) {
            errno = error;
            return RewriteOutcome::failed;
        }

        const auto outcome = replaceUnderLock(reader, before, rewriter, newOrder, orderSaved);
        reportUnencodable(unencodable);
        if (outcome == RewriteOutcome::rewritten) {
            // The new cursor and generation are seen by every operation already; the file
            // that keeps them is replaced once appends can go on.
            cursor_.saveStaged();
        }
        return outcome;
    }

    // The lines appended while the bulk was rewritten are treated without the lock too, round
    // after round, until so few are left that treating them under it takes no time. Appends
    // write each line at once at the end, so whole lines are never changed under the reader;
    // a line still being written waits for the next round.
    static bool catchUp(const FileDescriptor& reader, LogRewriter& rewriter) {
        constexpr std::uint64_t fewEnough = 4096;
        constexpr int mostRounds = 8;
        for (int round = 0; round < mostRounds; ++round) {
            const auto status = reader.status();
            if (!status) {
                return false;
            }
            if (status->size < rewriter.bytesFed() + fewEnough) {
                return true;
            }
            if (!rewriter.feed(reader, status->size)) {
                return false;
            }
        }
        return true;
    }

    // The final step of a rewrite, the only one that holds the log's lock: the lines appended
    // meanwhile, the cursor carried and the rename.
    RewriteOutcome replaceUnderLock(const FileDescriptor& reader, const FileStatus& before,
                                    LogRewriter& rewriter, LogOrder& newOrder, bool orderSaved) {
        const auto lock = lockLog();
        const auto current = JSONLines::openLog(fileURL(), O_RDONLY);
        const auto status = current ? current.status() : std::nullopt;
        if (!status || status->identifier != before.identifier ||
            status->size < rewriter.bytesFed()) {
            errno = ESTALE; // replaced or cut short behind the log's back
            return RewriteOutcome::failed;
        }
        if (!rewriter.feed(reader, status->size) || !rewriter.finishInput(reader)) {
            return RewriteOutcome::failed;
        }
        if (!rewriter.changed()) {
            return RewriteOutcome::unchanged;
        }
        const std::uint64_t cursor = rewriter.carriedCursor(cursor_.trustedCursor(reader, *status));
        const auto replaced = rewriter.replaceLog();
        if (!replaced) {
            return RewriteOutcome::failed;
        }
        cursor_.storeRewritten(cursor, replaced->identifier);
        if (!orderSaved) {
            if (const auto written = JSONLines::openLog(fileURL(), O_RDONLY)) {
                newOrder.save(written, replaced->identifier, true);
            }
        }
        order_ = std::move(newOrder);
        logReplaced();
        return RewriteOutcome::rewritten;
    }

    void reportUnencodable(bool& unencodable) {
        if (unencodable) {
            report("A rewritten row could not be encoded; the row was kept as it was",
                   std::nullopt);
            unencodable = false;
        }
    }

    // A row that does not decode is dropped; a row the transform gives back unchanged keeps
    // its bytes. A row given back that cannot be encoded is kept as it was and noted in
    // `unencodable`, reported by the caller: the bulk runs where no lock may be taken.
    std::optional<std::string> rewritten(std::string_view line, const Transform& transform,
                                         const JSONCoding::DecodingContext& context,
                                         bool& unencodable) {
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
            unencodable = true;
            return std::string(line);
        }
        encoded->pop_back(); // the line feed
        return encoded;
    }

    const std::int64_t readChunkSize_;
    const LogSyncCursor cursor_;
    const std::filesystem::path orderFile_;
    // Under the lock.
    LogOrder order_;
    const std::string dateKey_;
    const std::string context_;
    const LogFailureReport report_;
    std::mutex rewriteMutex_;
    // Last, so that its thread has written everything and ended before the rest goes.
    LogAppendQueue appends_{[this] { guarded("append", [&] { const auto lock = lockLog(); }); }};
};

} // namespace larkvale
