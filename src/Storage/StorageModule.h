#pragma once

#include <array>
#include <string_view>

namespace larkvale::StorageModule {

inline constexpr std::string_view name = "Storage";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr std::array<std::string_view, 25> publicSurface = {
    "StorageLayout(directory): the storage directory and its files: eventsURL, minutesURL,",
    "    derivedDirectory, settingsURL, purposeOverridesURL, deviceIdentifierURL,",
    "    syncStateURL, tokenURL",
    "JSONLines: encodeLine, appendLine (a torn last line gets its line feed first),",
    "    repairTrailingNewline, linesBefore(offset, file, chunkSize), wholeLinesFrom(file,",
    "    offset, size, maxBytes), rows<R>(interval, file,",
    "    chunkSize, date) found by bisection, rewrite(log, cursor, transformLine) carrying",
    "    the upload cursor, removeRewriteLeftovers(log)",
    "EventLogFile(directory, readChunkSize, syncStateFile): events.jsonl as the EventStore:",
    "    append, events(before, limit) newest first through a read cache that follows",
    "    appends, events(in) by bisection, purge, rewrite; and as a SyncCursorLog:",
    "    unsyncedTail(), advanceSyncCursor(byteCount, generation)",
    "SessionMinuteLogFile(directory, readChunkSize, syncStateFile): minutes.jsonl as the",
    "    SessionMinuteStore (append, minutes(in), purge, rewrite) and as a SyncCursorLog;",
    "    both logs: one lock per instance, failures that lose rows go to the error reporter",
    "LogSyncCursor(logFile, syncStateFile, log): unsyncedTail(maxBytes), advance(byteCount,",
    "    generation), rewrite(transformLine); a cursor that cannot be trusted restarts the",
    "    upload at the beginning of the log",
    "DeviceIdentity::identifier(layout): the device identifier, made once per storage",
    "    directory and resolved once per process",
    "SyncState, SyncStateFile(directory): load(), save(state), update(change): both logs'",
    "    cursors and rewrite generations in one file under one lock; update tells whether",
    "    a change was stored",
    "SyncCursorLog: unsyncedTail(maxBytes) in pieces cut at line ends, unsyncedTail(),",
    "    advanceSyncCursor(byteCount, generation), as the uploader reaches each log",
};

inline constexpr std::array<std::string_view, 3> compositionRootRequirements = {
    "Call SettingsController.flush() on termination so a debounced settings save is written",
    "Share one EventLogFile and one SessionMinuteLogFile instance; rewrites lock per",
    "    instance",
};

} // namespace larkvale::StorageModule
