#pragma once

#include "Storage/SyncCursorLog.h"
#include "Storage/SyncState.h"

#include <ostream>

// Readable failure messages for the storage records.
namespace larkvale {

inline void PrintTo(const SyncState& state, std::ostream* out) {
    const auto identity = [](const std::optional<std::uint64_t>& identifier) {
        return identifier ? std::to_string(*identifier) : std::string("none");
    };
    *out << "{events " << state.eventsCursor << " gen " << state.rewriteGeneration << " file "
         << identity(state.eventsFileIdentifier) << "; minutes " << state.minutesCursor << " gen "
         << state.minutesRewriteGeneration << " file " << identity(state.minutesFileIdentifier)
         << "}";
}

inline void PrintTo(const SyncCursorLog::Tail& tail, std::ostream* out) {
    *out << "{data \"" << tail.data << "\", generation " << tail.generation
         << (tail.reachesEnd ? "" : ", cut short") << "}";
}

} // namespace larkvale
