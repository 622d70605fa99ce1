#pragma once

#include "Platform/Date.h"

#include <algorithm>
#include <optional>

namespace larkvale {

/// A stretch of time from `start` up to, not including, `end`.
struct DateInterval {
    Date start;
    Date end;

    Seconds duration() const { return end - start; }
    bool contains(Date date) const { return start <= date && date < end; }

    /// The part inside `window`; none unless something of positive length remains.
    std::optional<DateInterval> clippedTo(const DateInterval& window) const {
        const DateInterval part{std::max(start, window.start), std::min(end, window.end)};
        if (!(part.end > part.start)) {
            return std::nullopt;
        }
        return part;
    }

    bool operator==(const DateInterval&) const = default;
};

} // namespace larkvale
