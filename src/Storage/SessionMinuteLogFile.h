#pragma once

#include "Core/SessionMinuteStore.h"
#include "Storage/LogFile.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace larkvale {

/// "minutes.jsonl": the session-minute log, one finished minute of a focus session a line,
/// dated by its `minuteStart`. One instance is shared by everyone (the coordinator, the day
/// derivation, pruning, the uploader). Keeps no read cache: minutes are read by interval.
class SessionMinuteLogFile final
    : public LogFile<SessionMinuteStore, SessionMinute, &SessionMinute::minuteStart> {
public:
    /// Creates `directory` (the storage directory) when missing and ends a torn last line.
    /// `report` receives failures that could lose rows; by default the error reporter.
    SessionMinuteLogFile(const std::filesystem::path& directory, std::int64_t readChunkSize,
                         SyncStateFile& syncStateFile, LogFailureReport report = {});

    std::vector<SessionMinute> minutes(const DateInterval& interval) noexcept override;
};

} // namespace larkvale
