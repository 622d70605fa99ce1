#pragma once

#include "Algorithm/MinuteSample.h"
#include "Core/FocusSession.h"
#include "Core/MediaSession.h"
#include "Core/SessionMinute.h"
#include "Platform/Date.h"
#include "Platform/DateInterval.h"
#include "Platform/Uuid.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>

/// Sums the session-minute rows of one minute into one sample.
namespace larkvale::MinuteSampleBuilder {

/// A session-minute row with its focus session looked up; none when the session is not
/// among the day's.
struct SessionRow {
    const SessionMinute* row;
    const FocusSession* session;
};

/// None without rows. Rows are taken in order of their session's start (unknown sessions
/// last), then of their session identifier; the leading row has the most interaction
/// samples, the earlier row winning ties. Counters are summed (saturating), seconds summed
/// and capped at 60; `switchSeconds` is capped at 60 too. The microphone seconds are the
/// audio-input coverage of `minute` rounded half up.
std::optional<MinuteSample> build(const DateInterval& minute,
                                  std::span<const SessionMinute> buckets,
                                  const std::map<Uuid, FocusSession>& sessionsByIdentifier,
                                  std::int64_t focusSwitches, std::int64_t switchSeconds,
                                  std::span<const MediaSession> mediaSessions, Date now);

/// The same with each row's session already looked up, so a caller deriving a whole day
/// looks each row up once.
std::optional<MinuteSample> build(const DateInterval& minute, std::span<const SessionRow> rows,
                                  std::int64_t focusSwitches, std::int64_t switchSeconds,
                                  std::span<const MediaSession> mediaSessions, Date now);

} // namespace larkvale::MinuteSampleBuilder
