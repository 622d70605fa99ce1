#include "Storage/SessionMinuteLogFile.h"

#include "Storage/StorageLayout.h"

namespace larkvale {

SessionMinuteLogFile::SessionMinuteLogFile(const std::filesystem::path& directory,
                                           std::int64_t readChunkSize, SyncStateFile& syncStateFile,
                                           LogFailureReport report, CurrentTimeZone currentTimeZone)
    : LogFile({StorageLayout(directory).minutesURL(), StorageLayout(directory).minutesOrderURL(),
               "minuteStart"},
              readChunkSize, syncStateFile, SyncedLog::minutes, "SessionMinuteLogFile",
              std::move(report)),
      currentTimeZone_(std::move(currentTimeZone)) {}

std::vector<SessionMinute> SessionMinuteLogFile::minutes(const DateInterval& interval) noexcept {
    return rowsIn(interval);
}

JSONCoding::DecodingContext SessionMinuteLogFile::decodingContext() const {
    return {currentTimeZone_ ? currentTimeZone_() : std::string()};
}

} // namespace larkvale
