#pragma once

#include <array>
#include <string_view>

namespace larkvale::SyncModule {

inline constexpr std::string_view name = "Sync";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "SyncManager(events: SyncCursorLog&, minutes: SyncCursorLog&,",
    "    connection: LarkvaleConnection&, updateControl: UpdateControl&, services) publishes "
    "observable state",
    "SyncManager.lastSyncDate, .lastSyncedCount (events), .lastSyncedMinuteCount, .lastError",
    "    (published)",
    "SyncManager.start(); .syncNow()",
    "SyncManager.batchSize (500); .syncInterval (60 s); .maximumRetryDelay (900 s)",
    "ProblemReporter(connection: LarkvaleConnection&, sync: SyncManager&,",
    "    updateControl: UpdateControl&, services) publishes observable state; main thread",
    "ProblemReporter.state (published: idle, sending, sent, failed(message)); .diagnostics()",
    "ProblemReporter.send(message, email, includeDiagnostics) in the background; .reset()",
    "ProblemReporter.maximumMessageLength (10000); .isValidEmail(text)",
});

} // namespace larkvale::SyncModule
