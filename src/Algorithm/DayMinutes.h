#pragma once

#include "Algorithm/SharedMinutes.h"
#include "Core/DerivedMinute.h"
#include "Platform/Date.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace larkvale {

struct DaySummary;

/// One day as the analytics take it: an instant inside the day and that day's derived
/// minutes in time order. The minutes are shared, never copied: a page hands the days it
/// keeps to several analytics, and a year of minutes is held once.
struct DayMinutes {
    using SharedSummary = std::shared_ptr<const DaySummary>;

    /// `summary`, when given, must be the summary of `list` (see DaySummary.h).
    DayMinutes(Date start, SharedMinutes list, SharedSummary summary = nullptr)
        : day(start), minutes(list.span()), list_(std::move(list)), summary_(std::move(summary)) {}
    explicit DayMinutes(Date start) : DayMinutes(start, SharedMinutes()) {}

    Date day;
    /// The minutes of `shared()`.
    std::span<const DerivedMinute> minutes;

    /// What holds the minutes; none for a day without any.
    const SharedMinutes& shared() const { return list_; }
    /// The summary of the minutes when it was worked out ahead; null otherwise.
    const SharedSummary& summary() const { return summary_; }

    bool operator==(const DayMinutes& other) const {
        return day == other.day && std::ranges::equal(minutes, other.minutes);
    }

private:
    SharedMinutes list_;
    SharedSummary summary_;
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
