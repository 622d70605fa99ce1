#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace larkvale {

/// A log the uploader reads from its upload cursor on and whose cursor it advances by
/// exactly the bytes it uploaded. Implemented by the two log files; both operations may be
/// called from any thread and never throw.
class SyncCursorLog {
public:
    struct Tail {
        /// Every byte from the upload cursor to the end of the file. The cursor is always at
        /// a line start, so batches cut at line ends measure valid advances from here.
        std::string data;
        /// The log's rewrite generation, read together with the cursor.
        std::int64_t generation = 0;
        /// Whether `data` reaches the end of the log (false when `maxBytes` cut it short).
        bool reachesEnd = true;

        bool operator==(const Tail&) const = default;
    };

    /// What an advance of the cursor did.
    struct Advance {
        enum class Outcome {
            /// The new cursor is stored.
            advanced,
            /// The log was rewritten (or replaced) since the tail was read: the rest is read
            /// afresh later.
            refused,
            /// The cursor could not be stored: the same rows would be sent again and again.
            notStored,
        };
        Outcome outcome = Outcome::refused;
        /// Why the cursor could not be stored.
        std::string failure;

        explicit operator bool() const { return outcome == Outcome::advanced; }
    };

    virtual ~SyncCursorLog() = default;

    /// The bytes not uploaded yet, at most `maxBytes` of them: all when they fit, otherwise
    /// cut just after a line feed, and at least one whole line even when it alone is longer
    /// (a line longer than any row is damaged: the cursor passes over it).
    /// The uploader reads a long backlog this way, a piece at a time, so that a log never has
    /// to fit in memory. A cursor that cannot be trusted (not at a line start, beyond the
    /// end, or measured on a file that has since been replaced) restarts the upload at the
    /// beginning of the log: rows sent twice are harmless, skipped ones are not.
    virtual Tail unsyncedTail(std::size_t maxBytes) = 0;

    /// Every byte not uploaded yet.
    Tail unsyncedTail() { return unsyncedTail(std::numeric_limits<std::size_t>::max()); }

    /// Moves the cursor `byteCount` bytes further when the log's rewrite generation is still
    /// `generation` and the cursor still stands where the tail began. Anything but
    /// `advanced` leaves the cursor where it was, so the same rows are sent again later.
    virtual Advance advanceSyncCursor(std::uint64_t byteCount, std::int64_t generation) = 0;

protected:
    SyncCursorLog() = default;
    SyncCursorLog(const SyncCursorLog&) = default;
    SyncCursorLog& operator=(const SyncCursorLog&) = default;
};

} // namespace larkvale
