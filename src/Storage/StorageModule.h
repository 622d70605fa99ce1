#pragma once

#include <array>
#include <string_view>

namespace larkvale::StorageModule {

inline constexpr std::string_view name = "Storage";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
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
    "DerivedDayStore(directory, calendar, reporter): minutes(day), save(minutes, day) as",
    "    one atomic \"derived/YYYY-MM-DD.json\" per day (an unencodable minute keeps the old",
    "    file and is reported), removeDays(matches), fileURL(day)",
    "DayFileName: name(date, calendar), dayStart(name, calendar), dayFiles(directory,",
    "    calendar)",
    "SettingsFile(directory, reporter): load(), save(settings) of \"settings.json\", one",
    "    sorted key a line; unreadable keys or files are reported, never silently lost",
    "SettingsController(store, mainQueue): settings() published, setSettings(settings),",
    "    settingsProvider() for any thread, flush(), addBlocklistTerm, removeBlocklistTerm,",
    "    setEventTypeEnabled, setContextMetricEnabled, setIdleMinutes, markPastDayPreviewSeen,",
    "    dismissAccountUpsell(at), optOutOfAccountUpsell; saves saveDebounceInterval (0.3 s)",
    "    after the last change",
    "PurposeOverridesFile(directory): load(), save(overrides) of \"purpose-overrides.json\"",
    "JsonText: prettyPrinted(json) with sorted keys, replacingMember(object, key, value)",
    "TodayExport::data(events, minutes, day, calendar): the day's events then minutes as",
    "    JSON Lines with local-offset dates; TodayExport::write(data, destination) replaces",
    "    the file atomically or throws TodayExportError with a readable message",
    "Pruner::prune(events, minutes, layout, olderThan, calendar): rows before the cutoff",
    "    and day files of days before the cutoff's day",
    "BlocklistPurge::purge(term, events, minutes, days): blocked session starts, other",
    "    matching events removed, their minutes reduced to counts, and the day files naming",
    "    the term deleted to be derived again",
});

inline constexpr auto compositionRootRequirements = std::to_array<std::string_view>({
    "Call SettingsController.flush() on termination so a debounced settings save is written",
    "Share one EventLogFile and one SessionMinuteLogFile instance; rewrites lock per",
    "    instance",
});

} // namespace larkvale::StorageModule
