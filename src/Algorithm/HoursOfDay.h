#pragma once

#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace larkvale {

/// The calendar's hour of day for instants asked for mostly in time order, as the minutes of
/// a day are. The zone is asked only when an instant leaves the span of the offset it last
/// gave (twice a year where clocks change); within it the wall time is the instant plus the
/// offset, and an hour once worked out holds until the instant leaves it.
class HoursOfDay {
public:
    explicit HoursOfDay(const Calendar& calendar) : calendar_(calendar) {}

    std::size_t operator()(Date date) {
        if (!(start_ <= date && date < end_)) {
            moveTo(date);
        }
        return hour_;
    }

private:
    static constexpr std::int64_t secondsPerHour = 3'600;
    static constexpr std::int64_t secondsPerDay = 86'400;

    void moveTo(Date date) {
        if (!(offset_.begin <= date && date < offset_.end)) {
            offset_ = calendar_.offsetSpan(date);
        }
        const std::int64_t seconds =
            std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count();
        const std::int64_t local = seconds + offset_.offset;
        const std::int64_t intoHour = floorMod(local, secondsPerHour);
        hour_ = static_cast<std::size_t>(floorMod(local, secondsPerDay) / secondsPerHour);
        // The hour's span within the offset's; an offset span ends before a Date overflows.
        const std::int64_t hourStart = seconds - intoHour;
        start_ =
            std::max(offset_.begin, Date(std::chrono::seconds(std::max(hourStart, minSeconds()))));
        end_ = std::min(offset_.end, Date(std::chrono::seconds(
                                         std::min(hourStart + secondsPerHour, maxSeconds()))));
    }

    static std::int64_t floorMod(std::int64_t value, std::int64_t divisor) {
        const std::int64_t rest = value % divisor;
        return rest < 0 ? rest + divisor : rest;
    }
    static constexpr std::int64_t maxSeconds() {
        return std::chrono::floor<std::chrono::seconds>(Date::duration::max()).count() - 1;
    }
    static constexpr std::int64_t minSeconds() { return -maxSeconds(); }

    const Calendar& calendar_;
    Calendar::OffsetSpan offset_{};
    Date start_{};
    Date end_{};
    std::size_t hour_ = 0;
};

} // namespace larkvale
