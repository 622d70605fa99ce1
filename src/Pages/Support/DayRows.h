#pragma once

#include "Core/Event.h"
#include "Core/SessionMinute.h"

#include <vector>

namespace larkvale {

/// One day's raw rows, as the logs hold them: what a day is derived from.
struct DayRows {
    /// In the order recorded; may reach back into the day before, for the sessions and
    /// absences that began there.
    std::vector<Event> events{};
    std::vector<SessionMinute> minutes{};

    bool operator==(const DayRows&) const = default;
};

} // namespace larkvale
