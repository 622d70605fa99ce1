#include "Storage/LogSyncCursor.h"

#include "Storage/LogRewriter.h"

#include <fcntl.h>
#include <limits>

namespace larkvale {

namespace {

// The stored cursor checked against the log as it is now.
struct CheckedCursor {
    /// Where uploading goes on: the stored cursor, or 0 when it cannot be trusted.
    std::uint64_t cursor = 0;
    /// Whether the stored half already says exactly that, for this very file.
    bool upToDate = false;
};

CheckedCursor check(const LogSyncState& stored, const FileDescriptor& log,
                    const FileStatus& status) {
    // A half without an identity was written before identities were kept; it can still be
    // checked for a line start, and gets the identity at its next store.
    const bool sameFile = !stored.fileIdentifier || *stored.fileIdentifier == status.identifier;
    const bool trusted =
        sameFile && stored.cursor <= status.size && JSONLines::isLineStart(log, stored.cursor);
    const std::uint64_t cursor = trusted ? stored.cursor : 0;
    return {cursor, stored.fileIdentifier == status.identifier && cursor == stored.cursor};
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::int64_t next(std::int64_t generation) {
    return generation == std::numeric_limits<std::int64_t>::max() ? generation : generation + 1;
}

} // namespace

LogSyncCursor::LogSyncCursor(std::filesystem::path logFile, SyncStateFile& syncStateFile,
                             SyncedLog log)
    : logFile_(std::move(logFile)), syncStateFile_(syncStateFile), log_(log) {}

std::int64_t LogSyncCursor::generation() const {
    return syncStateFile_.load().of(log_).generation;
}

SyncCursorLog::Tail LogSyncCursor::unsyncedTail(const FileDescriptor& log, const FileStatus& status,
                                                std::size_t maxBytes) const {
    const LogSyncState stored = syncStateFile_.load().of(log_);
    const CheckedCursor checked = check(stored, log, status);
    std::uint64_t cursor = checked.cursor;
    // Lines no row can be are never uploaded: the cursor passes over them at once, so that
    // no read has to hold one.
    while (const auto end = JSONLines::endOfDamagedLine(log, cursor, status.size)) {
        cursor = *end;
    }
    if (!checked.upToDate || cursor != checked.cursor) {
        syncStateFile_.update([&](SyncState& state) {
            LogSyncState half = state.of(log_);
            half.cursor = cursor;
            half.fileIdentifier = status.identifier;
            state.set(log_, half);
            return true;
        });
    }
    auto data = JSONLines::wholeLinesFrom(log, cursor, status.size, maxBytes);
    if (!data) {
        return {{}, stored.generation, false};
    }
    const bool reachesEnd = cursor + data->size() >= status.size;
    return {std::move(*data), stored.generation, reachesEnd};
}

SyncCursorLog::Tail LogSyncCursor::unsyncedTail(std::size_t maxBytes) const {
    const auto reader = JSONLines::openLog(logFile_, O_RDONLY);
    const auto status = reader ? reader.status() : std::nullopt;
    if (!status) {
        return {{}, generation()};
    }
    return unsyncedTail(reader, *status, maxBytes);
}

SyncCursorLog::Advance LogSyncCursor::advance(const FileDescriptor& log, const FileStatus& status,
                                              std::uint64_t byteCount,
                                              std::int64_t generation) const {
    using Outcome = SyncCursorLog::Advance::Outcome;
    const LogSyncState half = syncStateFile_.load().of(log_);
    if (half.generation != generation) {
        return {Outcome::refused, {}};
    }
    // The uploader measured its bytes from a tail that began at the trusted cursor of this
    // file; anything else would move the cursor by bytes of another file. A cursor whose
    // identity could not be stored yet is still the one the tail began at.
    const bool sameFile = !half.fileIdentifier || *half.fileIdentifier == status.identifier;
    if (!sameFile || check(half, log, status).cursor != half.cursor) {
        return {Outcome::refused, {}};
    }
    const std::uint64_t advanced = saturatingAdd(half.cursor, byteCount);
    if (advanced > status.size || !JSONLines::isLineStart(log, advanced)) {
        return {Outcome::refused, {}};
    }
    bool applied = false;
    // Saved without waiting for the disk (once per batch of an upload): a cursor lost in a
    // crash only sends its rows again, and the backend keeps each row once.
    const auto update = syncStateFile_.update(
        [&](SyncState& state) {
            applied = state.of(log_) == half;
            if (applied) {
                state.set(log_, {advanced, generation, status.identifier});
            }
            return applied;
        },
        Files::Durability::unsynced);
    if (!applied) {
        return {Outcome::refused, {}};
    }
    if (!update.stored) {
        return {Outcome::notStored, update.failure};
    }
    return {Outcome::advanced, {}};
}

SyncCursorLog::Advance LogSyncCursor::advance(std::uint64_t byteCount,
                                              std::int64_t generation) const {
    const auto reader = JSONLines::openLog(logFile_, O_RDONLY);
    const auto status = reader ? reader.status() : std::nullopt;
    if (!status) {
        return {};
    }
    return advance(reader, *status, byteCount, generation);
}

std::uint64_t LogSyncCursor::trustedCursor(const FileDescriptor& log,
                                           const FileStatus& status) const {
    return check(syncStateFile_.load().of(log_), log, status).cursor;
}

void LogSyncCursor::storeRewritten(std::uint64_t cursor, std::uint64_t identifier) const {
    syncStateFile_.stage([&](SyncState& state) {
        state.set(log_, {cursor, next(state.of(log_).generation), identifier});
    });
}

void LogSyncCursor::saveStaged() const {
    syncStateFile_.saveStaged();
}

bool LogSyncCursor::rewrite(const JSONLines::LineTransform& transformLine) const {
    const auto reader = JSONLines::openLog(logFile_, O_RDONLY);
    const auto status = reader ? reader.status() : std::nullopt;
    if (!status) {
        return false;
    }
    LogRewriter rewriter(logFile_, transformLine);
    if (!rewriter.feed(reader, status->size) || !rewriter.finishInput(reader)) {
        return false;
    }
    if (!rewriter.changed()) {
        return false;
    }
    const std::uint64_t cursor = rewriter.carriedCursor(trustedCursor(reader, *status));
    const auto replaced = rewriter.replaceLog();
    if (!replaced) {
        return false;
    }
    storeRewritten(cursor, replaced->identifier);
    saveStaged();
    return true;
}

} // namespace larkvale
