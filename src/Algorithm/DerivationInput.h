#pragma once

#include "Core/ContextMetric.h"
#include "Core/Event.h"
#include "Core/FocusSession.h"
#include "Core/MediaSession.h"
#include "Core/PurposeTable.h"
#include "Core/SessionMinute.h"
#include "Platform/DateInterval.h"
#include "Platform/SharedRows.h"

#include <cstdint>
#include <set>
#include <vector>

namespace larkvale {

/// Everything the derivation reads of one day. Which rows belong to the day is the caller's
/// choice; the derivation ignores what falls outside the day's complete minutes. The lists
/// are read where their holders keep them (today's rows in the main thread's shared blocks,
/// today's sessions in the background's ledger), not copied.
struct DerivationInput {
    /// From DayBoundaries::day.
    DateInterval day;
    RowBlocks<FocusSession> sessions;
    RowBlocks<SessionMinute> minutes;
    /// Audio-output, audio-input and video sessions.
    RowBlocks<MediaSession> mediaSessions;
    /// In the order they were recorded: events of the same instant keep it.
    RowBlocks<Event> events;
    /// The shipped table overlaid with the user's overrides.
    PurposeTable purposeTable;
    /// The idle threshold in minutes (AppSettings::validIdleMinutes).
    std::int64_t idleMinutes;
    std::set<ContextMetric> disabledMetrics{};

    bool operator==(const DerivationInput&) const = default;
};

} // namespace larkvale
