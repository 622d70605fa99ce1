#pragma once

#include "Core/EventStore.h"
#include "Storage/LogFile.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// "events.jsonl": the event log, one event a line in the order they happened. One instance
/// is shared by everyone (recorder, derivation, the activity page, pruning, the uploader).
///
/// Paging keeps a read cache: the decoded events of one stretch of bytes at the end of the
/// file. New appends cost only their own bytes, older pages only the chunks not read before;
/// a rewrite, or another file found in the log's place (its identity or its last bytes
/// differ, or it got shorter), starts the cache again. The cache holds at most
/// `maximumCachedEvents`: paging far back lets go of the newest ones, which the next page
/// from the end reads again.
class EventLogFile final : public LogFile<EventStore, Event, &Event::date> {
public:
    /// Creates `directory` (the storage directory) when missing and ends a torn last line.
    /// `report` receives failures that could lose rows (the composition root passes the
    /// error reporter's); an empty one throws std::invalid_argument.
    EventLogFile(const std::filesystem::path& directory, std::int64_t readChunkSize,
                 SyncStateFile& syncStateFile, LogFailureReport report);

    /// How many decoded events the paging cache keeps at most (beyond one call's own).
    static constexpr std::size_t maximumCachedEvents = 20'000;

    std::vector<Event> events(const std::optional<Event>& before,
                              std::int64_t limit) noexcept override;
    std::vector<Event> events(const DateInterval& interval) noexcept override;
    /// Frees the paging cache; the next page reads the file again as the first one did.
    void releasePagingCache() noexcept override;

private:
    struct ByteRange {
        std::uint64_t lower = 0;
        std::uint64_t upper = 0;
    };

    void logReplaced() override;
    // Empties the cache and frees its memory, under the lock.
    void dropCache();

    // The cache, under the lock.
    void refreshFromEnd(const FileDescriptor& reader);
    void resetCache(const FileDescriptor& reader, std::uint64_t size,
                    std::optional<std::uint64_t> identifier);
    // False once the file's start is reached (or a read failed).
    bool extendBackwards(const FileDescriptor& reader);
    // Lets go of the newest events beyond the bound; the cache then no longer reaches the end.
    void trim(const FileDescriptor& reader);
    std::vector<Event> page(const FileDescriptor& reader, const Event& before, std::size_t limit);
    std::optional<std::size_t> lastWithId(std::size_t end, const Uuid& id) const;
    std::vector<Event> newestFirst(std::size_t from, std::size_t to) const;

    // Decoded events of the bytes in `loadedByteRange_`, in file order, and where each starts.
    std::deque<Event> loadedFileEvents_;
    std::deque<std::uint64_t> loadedOffsets_;
    // The newest events were let go: the range ends before the file's end, and only a page
    // below a cached anchor may use the cache as it is.
    bool detached_ = false;
    // Both bounds are line starts: the lower where the next backward step ends, the upper
    // where the next refresh starts reading.
    std::optional<ByteRange> loadedByteRange_;
    std::optional<std::uint64_t> loadedFileIdentifier_;
    // The bytes just before the upper bound: a file that lost or changed them is another
    // file, even at the same inode (deleted and created again, truncated and grown back).
    std::string loadedEndMark_;
};

} // namespace larkvale
