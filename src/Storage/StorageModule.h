#pragma once

#include <array>
#include <string_view>

namespace larkvale::StorageModule {

inline constexpr std::string_view name = "Storage";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "StorageLayout(directory): eventsURL, minutesURL, eventsOrderURL, minutesOrderURL,",
    "    derivedDirectory, settingsURL, purposeOverridesURL, deviceIdentifierURL,",
    "    syncStateURL, tokenURL; touches no disk",
    "EventLogFile(directory, readChunkSize, syncStateFile, report): events.jsonl as the",
    "    EventStore: append, events(before, limit) newest first through a read cache",
    "    (releasePagingCache), events(in) bisecting runs, purge, rewrite(transform)",
    "Logs as SyncCursorLogs: unsyncedTail(maxBytes), advanceSyncCursor(byteCount, generation)",
    "SessionMinuteLogFile(directory, readChunkSize, syncStateFile, report): minutes.jsonl",
    "    as the SessionMinuteStore (append, minutes(in), purge, rewrite) and as a",
    "    SyncCursorLog; rewrites say what they did and lock the log only at their end",
    "DerivedDayStore(directory, calendar, reporter): minutes(day), save(minutes, day) as one",
    "    atomic derived/YYYY-MM-DD.json per day, removeDays(matches), fileURL(day);",
    "    DayFileName: name(date, calendar), dayStart(name, calendar), dayFiles(directory)",
    "SettingsFile(directory, reporter): load(), save(settings) of settings.json, one sorted",
    "    key a line; unreadable keys or files are reported, never silently lost",
    "SettingsController(store, mainQueue): settings() published, setSettings(settings),",
    "    settingsProvider() for any thread, flush() writes a pending save at once",
    "SettingsController: addBlocklistTerm, removeBlocklistTerm, setEventTypeEnabled,",
    "    setContextMetricEnabled, setIdleMinutes, markPastDayPreviewSeen,",
    "    dismissAccountUpsell(at), optOutOfAccountUpsell; saveDebounceInterval (0.3 s)",
    "PurposeOverridesFile(directory): load(), save(overrides) of purpose-overrides.json",
    "DeviceIdentity::identifier(layout): made once per storage directory, kept per directory",
    "SyncState, SyncStateFile(directory): load(), save(state), update(change), stage(change),",
    "    saveStaged(): both logs' cursors and rewrite generations in one file, one lock",
    "Pruner::prune(events, minutes, layout, olderThan, calendar): rows before the cutoff",
    "    and day files of days before the cutoff's day",
    "BlocklistPurge::purge(term, events, minutes, days): blocked session starts, their",
    "    minutes reduced to counts, other matching events and day files naming it removed",
    "TodayExport::data(events, minutes, day, calendar): the day's rows as JSON Lines with",
    "    local-offset dates; TodayExport::write(data, destination) replaces a file whole",
});

inline constexpr auto compositionRootRequirements = std::to_array<std::string_view>({
    "Call SettingsController.flush() on termination so a debounced settings save is written",
    "Share one EventLogFile and one SessionMinuteLogFile instance; rewrites lock per",
    "    instance",
});

} // namespace larkvale::StorageModule
