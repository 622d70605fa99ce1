#include "Storage/EventLogFile.h"

#include "Storage/StorageLayout.h"

#include <algorithm>
#include <fcntl.h>

namespace larkvale {

namespace {

// Enough of the last line to tell one file from another: it holds the row's id.
constexpr std::uint64_t endMarkLength = 256;

struct Decoded {
    std::vector<Event> events;
    std::vector<std::uint64_t> offsets;
};

Decoded decoded(const JSONLines::Lines& lines) {
    Decoded result;
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        if (auto event = JSONLines::decodeLine<Event>(lines.lines[i])) {
            result.events.push_back(std::move(*event));
            result.offsets.push_back(lines.starts[i]);
        }
    }
    return result;
}

} // namespace

EventLogFile::EventLogFile(const std::filesystem::path& directory, std::int64_t readChunkSize,
                           SyncStateFile& syncStateFile, LogFailureReport report)
    : LogFile(
          {StorageLayout(directory).eventsURL(), StorageLayout(directory).eventsOrderURL(), "date"},
          readChunkSize, syncStateFile, SyncedLog::events, "EventLogFile", std::move(report)) {}

std::vector<Event> EventLogFile::events(const DateInterval& interval) noexcept {
    return rowsIn(interval);
}

std::vector<Event> EventLogFile::events(const std::optional<Event>& before,
                                        std::int64_t limit) noexcept {
    return guarded("paging", [&]() -> std::vector<Event> {
        const auto lock = lockLog();
        if (limit <= 0) {
            return {};
        }
        const auto reader = openForReading();
        if (!reader) {
            return {};
        }
        refreshFromEnd(reader);
        if (detached_ && !(before && lastWithId(loadedFileEvents_.size(), before->id))) {
            // Only a cached anchor can page from a cache cut off from the end.
            if (const auto status = reader.status()) {
                resetCache(reader, status->size, status->identifier);
            }
        }
        if (!loadedByteRange_) {
            return {};
        }
        const auto count = static_cast<std::size_t>(limit);
        std::vector<Event> result;
        if (before) {
            result = page(reader, *before, count);
        } else {
            while (loadedFileEvents_.size() < count && extendBackwards(reader)) {
            }
            const std::size_t size = loadedFileEvents_.size();
            result = newestFirst(size - std::min(size, count), size);
        }
        trim(reader);
        return result;
    });
}

std::vector<Event> EventLogFile::page(const FileDescriptor& reader, const Event& before,
                                      std::size_t limit) {
    // The log is in time order between its clock steps and the anchor's row keeps its date,
    // so once the cache reaches back to well before that date, with no earlier run reaching
    // it, the anchor is gone (purged, pruned): the rest of the log is not read for it.
    const Date anchorGone = shifted(before.date, -2 * JSONLines::maximumDisorder);
    const auto status = reader.status();
    const auto reachesBeforeAnchor = [&] {
        return status && !loadedFileEvents_.empty() &&
               loadedFileEvents_.front().date < anchorGone &&
               !orderOf(reader, *status).mayHoldBefore(loadedByteRange_->lower, before.date);
    };
    std::optional<std::size_t> found = lastWithId(loadedFileEvents_.size(), before.id);
    while (!found && !reachesBeforeAnchor()) {
        const std::size_t cached = loadedFileEvents_.size();
        if (!extendBackwards(reader)) {
            break;
        }
        found = lastWithId(loadedFileEvents_.size() - cached, before.id);
    }

    if (found) {
        std::size_t position = *found;
        while (position < limit) {
            const std::size_t cached = loadedFileEvents_.size();
            if (!extendBackwards(reader)) {
                break;
            }
            position += loadedFileEvents_.size() - cached;
        }
        return newestFirst(position - std::min(position, limit), position);
    }

    // An anchor not in the log: the newest rows dated strictly before it.
    const auto earlierAmong = [&](std::size_t count) {
        return static_cast<std::size_t>(
            std::count_if(loadedFileEvents_.begin(),
                          loadedFileEvents_.begin() + static_cast<std::ptrdiff_t>(count),
                          [&](const Event& event) { return event.date < before.date; }));
    };
    for (std::size_t earlier = earlierAmong(loadedFileEvents_.size()); earlier < limit;) {
        const std::size_t cached = loadedFileEvents_.size();
        if (!extendBackwards(reader)) {
            break;
        }
        earlier += earlierAmong(loadedFileEvents_.size() - cached);
    }
    std::vector<Event> result;
    for (auto event = loadedFileEvents_.rbegin();
         event != loadedFileEvents_.rend() && result.size() < limit; ++event) {
        if (event->date < before.date) {
            result.push_back(*event);
        }
    }
    return result;
}

std::optional<std::size_t> EventLogFile::lastWithId(std::size_t end, const Uuid& id) const {
    for (std::size_t position = end; position > 0; --position) {
        if (loadedFileEvents_[position - 1].id == id) {
            return position - 1;
        }
    }
    return std::nullopt;
}

std::vector<Event> EventLogFile::newestFirst(std::size_t from, std::size_t to) const {
    return std::vector<Event>(loadedFileEvents_.rend() - static_cast<std::ptrdiff_t>(to),
                              loadedFileEvents_.rend() - static_cast<std::ptrdiff_t>(from));
}

void EventLogFile::refreshFromEnd(const FileDescriptor& reader) {
    const auto status = reader.status();
    if (!status) {
        return;
    }
    const std::uint64_t size = status->size;
    if (!loadedByteRange_ || loadedFileIdentifier_ != status->identifier ||
        size < loadedByteRange_->upper) {
        resetCache(reader, size, status->identifier);
        return;
    }
    const std::uint64_t upper = loadedByteRange_->upper;
    const auto mark = reader.readAt(upper - loadedEndMark_.size(), loadedEndMark_.size());
    if (!mark || *mark != loadedEndMark_) {
        resetCache(reader, size, status->identifier);
        return;
    }
    if (upper == size || detached_) {
        return; // nothing new, or nothing the cache reaches
    }
    // Read a line at a time: a crash's run of NUL bytes is passed over, never held whole.
    Decoded appended;
    const std::uint64_t passed = JSONLines::eachLineFrom(
        reader, upper, size, readChunkSize(), [&](const JSONLines::VisitedLine& line) {
            if (!line.complete) {
                return false; // a line still being written
            }
            if (auto event = JSONLines::decodeLine<Event>(line.bytes)) {
                appended.events.push_back(std::move(*event));
                appended.offsets.push_back(line.start);
            }
            return true;
        });
    const std::uint64_t markLength = std::min(endMarkLength, passed);
    auto newMark = reader.readAt(passed - markLength, static_cast<std::size_t>(markLength));
    if (!newMark || newMark->size() != markLength) {
        return;
    }
    loadedFileEvents_.insert(loadedFileEvents_.end(),
                             std::make_move_iterator(appended.events.begin()),
                             std::make_move_iterator(appended.events.end()));
    loadedOffsets_.insert(loadedOffsets_.end(), appended.offsets.begin(), appended.offsets.end());
    loadedByteRange_->upper = passed;
    loadedEndMark_ = std::move(*newMark);
}

void EventLogFile::resetCache(const FileDescriptor& reader, std::uint64_t size,
                              std::optional<std::uint64_t> identifier) {
    loadedFileEvents_.clear();
    loadedOffsets_.clear();
    detached_ = false;
    loadedByteRange_.reset();
    loadedFileIdentifier_ = identifier;
    loadedEndMark_.clear();
    // A line still being written at the end is left for a later refresh to pick up whole.
    const auto end = JSONLines::endOfLastLine(reader, size, readChunkSize());
    if (!end) {
        return;
    }
    const std::uint64_t markLength = std::min(endMarkLength, *end);
    auto mark = reader.readAt(*end - markLength, static_cast<std::size_t>(markLength));
    if (!mark || mark->size() != markLength) {
        return;
    }
    loadedEndMark_ = std::move(*mark);
    loadedByteRange_ = ByteRange{*end, *end};
}

bool EventLogFile::extendBackwards(const FileDescriptor& reader) {
    if (!loadedByteRange_) {
        return false;
    }
    const auto chunk = JSONLines::linesBefore(loadedByteRange_->lower, reader, readChunkSize());
    if (!chunk) {
        return false;
    }
    Decoded older = decoded(*chunk);
    loadedFileEvents_.insert(loadedFileEvents_.begin(),
                             std::make_move_iterator(older.events.begin()),
                             std::make_move_iterator(older.events.end()));
    loadedOffsets_.insert(loadedOffsets_.begin(), older.offsets.begin(), older.offsets.end());
    loadedByteRange_->lower = chunk->start;
    return true;
}

void EventLogFile::trim(const FileDescriptor& reader) {
    if (loadedFileEvents_.size() <= maximumCachedEvents || !loadedByteRange_) {
        return;
    }
    // Paging goes backwards: the newest events are the ones not needed next.
    const std::uint64_t upper = loadedOffsets_[maximumCachedEvents];
    const std::uint64_t markLength = std::min(endMarkLength, upper);
    auto mark = reader.readAt(upper - markLength, static_cast<std::size_t>(markLength));
    if (!mark || mark->size() != markLength) {
        return;
    }
    const auto kept = static_cast<std::ptrdiff_t>(maximumCachedEvents);
    loadedFileEvents_.erase(loadedFileEvents_.begin() + kept, loadedFileEvents_.end());
    loadedOffsets_.erase(loadedOffsets_.begin() + kept, loadedOffsets_.end());
    loadedByteRange_->upper = upper;
    loadedEndMark_ = std::move(*mark);
    detached_ = true;
}

void EventLogFile::releasePagingCache() noexcept {
    guarded("releasing the paging cache", [&] {
        const std::scoped_lock lock(mutex_);
        dropCache();
    });
}

void EventLogFile::logReplaced() {
    dropCache();
}

void EventLogFile::dropCache() {
    // clear() would keep the deques' blocks; swapping with empty ones frees them.
    std::deque<Event>().swap(loadedFileEvents_);
    std::deque<std::uint64_t>().swap(loadedOffsets_);
    detached_ = false;
    loadedByteRange_.reset();
    loadedFileIdentifier_.reset();
    std::string().swap(loadedEndMark_);
}

} // namespace larkvale
