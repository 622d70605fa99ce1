#pragma once

#include "Core/SessionMinuteStore.h"
#include "Storage/LogFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace larkvale {

/// "minutes.jsonl": the session-minute log, one finished minute of a focus session a line,
/// dated by its `minuteStart`. One instance is shared by everyone (the coordinator, the day
/// derivation, pruning, the uploader). Keeps no read cache: minutes are read by interval.
class SessionMinuteLogFile final
    : public LogFile<SessionMinuteStore, SessionMinute, &SessionMinute::minuteStart> {
public:
    /// The identifier of the zone current now, which a row read without one takes.
    using CurrentTimeZone = std::function<std::string()>;

    /// Creates `directory` (the storage directory) when missing and ends a torn last line.
    /// `report` receives failures that could lose rows (the composition root passes the
    /// error reporter's); an empty one throws std::invalid_argument. `currentTimeZone` is
    /// asked at each read (the composition root passes the system's); when empty, such rows
    /// keep an empty zone.
    SessionMinuteLogFile(const std::filesystem::path& directory, std::int64_t readChunkSize,
                         SyncStateFile& syncStateFile, LogFailureReport report,
                         CurrentTimeZone currentTimeZone);

    std::vector<SessionMinute> minutes(const DateInterval& interval) noexcept override;

private:
    JSONCoding::DecodingContext decodingContext() const override;

    const CurrentTimeZone currentTimeZone_;
};

} // namespace larkvale
