#pragma once

#include "Core/DerivedMinute.h"
#include "Platform/Date.h"

#include <span>
#include <vector>

namespace larkvale {

/// One day as the analytics take it: an instant inside the day and that day's derived
/// minutes in time order.
struct DayMinutes {
    Date day;
    std::vector<DerivedMinute> minutes{};

    bool operator==(const DayMinutes&) const = default;
};

/// The days' minute lists in the same order, without copying a minute.
inline std::vector<std::span<const DerivedMinute>> minuteLists(std::span<const DayMinutes> days) {
    std::vector<std::span<const DerivedMinute>> lists;
    lists.reserve(days.size());
    for (const DayMinutes& day : days) {
        lists.emplace_back(day.minutes);
    }
    return lists;
}

} // namespace larkvale
