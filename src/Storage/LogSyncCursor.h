#pragma once

#include "Storage/JSONLines.h"
#include "Storage/SyncCursorLog.h"
#include "Storage/SyncState.h"
#include "Storage/SyncStateFile.h"

#include <cstddef>
#include <filesystem>
#include <limits>

namespace larkvale {

/// The upload cursor of one log: its half of the shared sync state, kept trustworthy. A
/// stored cursor counts only when it was measured on the log file that is there now (the
/// identity stored with it), lies within that file and at a line start; otherwise the upload
/// starts again at the beginning of the log, since rows sent twice are harmless and skipped
/// ones are lost.
///
/// Holds no lock: the log file calls it under its own lock, which is what keeps the log's
/// half of the sync state from changing between a load and an update.
class LogSyncCursor {
public:
    LogSyncCursor(std::filesystem::path logFile, SyncStateFile& syncStateFile, SyncedLog log);

    /// The bytes from the cursor towards the end of the log, at most `maxBytes` of them cut
    /// at a line end (at least one whole line), and the rewrite generation. A cursor that
    /// cannot be trusted is stored as 0 (with the file's identity) first.
    SyncCursorLog::Tail
    unsyncedTail(std::size_t maxBytes = std::numeric_limits<std::size_t>::max()) const;

    /// Adds `byteCount` to the cursor when the generation is still `generation`, the cursor
    /// was measured on this very file, and the new cursor lands on a line start within it.
    /// True only when the new cursor was stored.
    bool advance(std::uint64_t byteCount, std::int64_t generation) const;

    /// Rewrites the log through `transformLine` from a trusted cursor and stores the
    /// carried cursor, the new file's identity and the next generation in one update. True
    /// when the log was replaced, even if the new state could not be stored (the changed
    /// identity then resets the cursor to the beginning at the next read).
    bool rewrite(const JSONLines::LineTransform& transformLine) const;

    const std::filesystem::path& logFile() const { return logFile_; }

private:
    std::filesystem::path logFile_;
    SyncStateFile& syncStateFile_;
    SyncedLog log_;
};

} // namespace larkvale
