#include "Storage/LogSyncCursor.h"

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

SyncCursorLog::Tail LogSyncCursor::unsyncedTail(std::size_t maxBytes) const {
    const LogSyncState stored = syncStateFile_.load().of(log_);
    const auto reader = FileDescriptor::open(logFile_, O_RDONLY);
    const auto status = reader ? reader.status() : std::nullopt;
    if (!status) {
        return {{}, stored.generation};
    }
    const CheckedCursor checked = check(stored, reader, *status);
    if (!checked.upToDate) {
        syncStateFile_.update([&](SyncState& state) {
            LogSyncState half = state.of(log_);
            half.cursor = checked.cursor;
            half.fileIdentifier = status->identifier;
            state.set(log_, half);
            return true;
        });
    }
    auto data = JSONLines::wholeLinesFrom(reader, checked.cursor, status->size, maxBytes);
    return {data ? std::move(*data) : std::string(), stored.generation};
}

bool LogSyncCursor::advance(std::uint64_t byteCount, std::int64_t generation) const {
    const LogSyncState half = syncStateFile_.load().of(log_);
    if (half.generation != generation) {
        return false;
    }
    const auto reader = FileDescriptor::open(logFile_, O_RDONLY);
    const auto status = reader ? reader.status() : std::nullopt;
    if (!status) {
        return false;
    }
    // The uploader measured its bytes from a tail that began at the stored cursor of this
    // file; anything else would move the cursor by bytes of another file.
    if (!check(half, reader, *status).upToDate) {
        return false;
    }
    const std::uint64_t advanced = saturatingAdd(half.cursor, byteCount);
    if (advanced > status->size || !JSONLines::isLineStart(reader, advanced)) {
        return false;
    }
    bool applied = false;
    const bool stored = syncStateFile_
                            .update([&](SyncState& state) {
                                applied = state.of(log_) == half;
                                if (applied) {
                                    state.set(log_, {advanced, generation, half.fileIdentifier});
                                }
                                return applied;
                            })
                            .stored;
    return applied && stored;
}

bool LogSyncCursor::rewrite(const JSONLines::LineTransform& transformLine) const {
    const LogSyncState stored = syncStateFile_.load().of(log_);
    std::uint64_t cursor = 0;
    {
        const auto reader = FileDescriptor::open(logFile_, O_RDONLY);
        const auto status = reader ? reader.status() : std::nullopt;
        if (status) {
            cursor = check(stored, reader, *status).cursor;
        }
    }
    const auto newCursor = JSONLines::rewrite(logFile_, cursor, transformLine);
    if (!newCursor) {
        return false;
    }
    const auto rewritten = FileDescriptor::open(logFile_, O_RDONLY);
    const auto status = rewritten ? rewritten.status() : std::nullopt;
    syncStateFile_.update([&](SyncState& state) {
        state.set(log_, {*newCursor, next(state.of(log_).generation),
                         status ? std::optional(status->identifier) : std::nullopt});
        return true;
    });
    return true;
}

} // namespace larkvale
