#pragma once

#include "Platform/JsonWriter.h"

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

namespace larkvale {

/// The two logs that are uploaded, each with its half of the sync state.
enum class SyncedLog { events, minutes };

/// One log's half of the sync state.
struct LogSyncState {
    std::uint64_t cursor = 0;
    std::int64_t generation = 0;
    std::optional<std::uint64_t> fileIdentifier;

    bool operator==(const LogSyncState&) const = default;
};

/// Both logs' upload cursors (bytes uploaded from the start of the file) and rewrite
/// generations (successful rewrites and purges so far). All zeros: nothing uploaded, nothing
/// rewritten.
struct SyncState {
    SyncState() = default;
    SyncState(std::uint64_t events, std::uint64_t minutes, std::int64_t eventsGeneration,
              std::int64_t minutesGeneration)
        : eventsCursor(events), minutesCursor(minutes), rewriteGeneration(eventsGeneration),
          minutesRewriteGeneration(minutesGeneration) {}

    std::uint64_t eventsCursor = 0;
    std::uint64_t minutesCursor = 0;
    std::int64_t rewriteGeneration = 0;
    std::int64_t minutesRewriteGeneration = 0;
    // The log file (its identity, the inode number) each cursor was measured on, stored with
    // every change of the cursor: a log replaced without its cursor being carried (a crash
    // between a rewrite's rename and the save of its cursor) then shows as another file.
    std::optional<std::uint64_t> eventsFileIdentifier;
    std::optional<std::uint64_t> minutesFileIdentifier;

    LogSyncState of(SyncedLog log) const;
    void set(SyncedLog log, const LogSyncState& half);

    /// Compact JSON: the four counts always, then the file identities that are known.
    void encode(JsonWriter& writer) const;
    /// Missing or null keys are 0 (or unknown identities) and unknown keys are ignored; a
    /// value that is not an integer, or a negative cursor or identity, throws
    /// Json::DecodingError.
    static SyncState decode(const boost::json::object& object);

    bool operator==(const SyncState&) const = default;
};

} // namespace larkvale
