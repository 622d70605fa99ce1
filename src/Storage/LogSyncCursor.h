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
/// half of the sync state from changing between a load and an update. Each operation works
/// on the log open as `log` with `status`; the forms without them open it themselves.
class LogSyncCursor {
public:
    static constexpr std::size_t wholeTail = std::numeric_limits<std::size_t>::max();

    LogSyncCursor(std::filesystem::path logFile, SyncStateFile& syncStateFile, SyncedLog log);

    /// The stored rewrite generation.
    std::int64_t generation() const;

    /// The bytes from the cursor towards the end of the log, at most `maxBytes` of them cut
    /// at a line end (at least one whole line), and the rewrite generation. A cursor that
    /// cannot be trusted is stored as 0 (with the file's identity) first, and one that stands
    /// at a line longer than any row is moved past it.
    SyncCursorLog::Tail unsyncedTail(const FileDescriptor& log, const FileStatus& status,
                                     std::size_t maxBytes = wholeTail) const;
    SyncCursorLog::Tail unsyncedTail(std::size_t maxBytes = wholeTail) const;

    /// Adds `byteCount` to the cursor when the generation is still `generation`, the tail was
    /// read from the cursor of this very file, and the new cursor lands on a line start within
    /// it; stores it with the file's identity.
    SyncCursorLog::Advance advance(const FileDescriptor& log, const FileStatus& status,
                                   std::uint64_t byteCount, std::int64_t generation) const;
    SyncCursorLog::Advance advance(std::uint64_t byteCount, std::int64_t generation) const;

    /// Where uploading goes on in the log: the stored cursor, or 0 when it cannot be trusted.
    std::uint64_t trustedCursor(const FileDescriptor& log, const FileStatus& status) const;

    /// After a rewrite put a new file (`identifier`) in the log's place: stages the carried
    /// cursor, the new identity and the next generation as one change, which every later
    /// operation sees at once; `saveStaged` saves it, so that the log's lock need not be held
    /// while the file is replaced. When it cannot be saved, the changed identity resets the
    /// cursor to the beginning at the next launch.
    void storeRewritten(std::uint64_t cursor, std::uint64_t identifier) const;
    void saveStaged() const;

    /// The whole rewrite at once (for a log nobody appends to meanwhile): true when the log
    /// was replaced.
    bool rewrite(const JSONLines::LineTransform& transformLine) const;

    const std::filesystem::path& logFile() const { return logFile_; }

private:
    std::filesystem::path logFile_;
    SyncStateFile& syncStateFile_;
    SyncedLog log_;
};

} // namespace larkvale
