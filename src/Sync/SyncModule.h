#pragma once

#include <array>
#include <string_view>

namespace larkvale::SyncModule {

inline constexpr std::string_view name = "Sync";

// One entry a line; a line that continues the one before it begins with four blanks.
inline constexpr std::array<std::string_view, 6> publicSurface = {
    "SyncManager(events: SyncCursorLog&, minutes: SyncCursorLog&,",
    "    connection: LarkvaleConnection&, updateControl: UpdateControl&, services) publishes "
    "observable state",
    "SyncManager.lastSyncDate, .lastSyncedCount (events), .lastSyncedMinuteCount, .lastError",
    "    (published)",
    "SyncManager.start(); .syncNow()",
    "SyncManager.batchSize (500); .syncInterval (60 s); .maximumRetryDelay (900 s)",
};

} // namespace larkvale::SyncModule
