#include "Pages/WallClock.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace larkvale::WallClock {

namespace {

using std::chrono::seconds;

seconds offsetAt(const Calendar& calendar, Date date) {
    return std::chrono::round<seconds>(calendar.secondsFromGMT(date));
}

} // namespace

std::optional<Date> date(const Calendar& calendar, const DateComponents& components,
                         Skipped skipped, Repeated repeated) {
    // The wall time read as if it were UTC: the instant minus the zone's offset at it.
    const std::optional<Date> wall = Calendar::utc().date(components);
    if (!wall) {
        return std::nullopt;
    }
    const auto day = std::chrono::days(1);
    const Date before = shifted(*wall, -day);
    const Date after = shifted(*wall, day);
    // Any instant showing the wall time lies within a day of it, under one of the offsets
    // around it (two clock changes within two days are unheard of).
    std::vector<Date> matches;
    for (const Date probe : {before, *wall, after}) {
        const Date candidate = shifted(*wall, -offsetAt(calendar, probe));
        if (shifted(candidate, offsetAt(calendar, candidate)) == *wall &&
            std::find(matches.begin(), matches.end(), candidate) == matches.end()) {
            matches.push_back(candidate);
        }
    }
    if (!matches.empty()) {
        const auto [earliest, latest] = std::minmax_element(matches.begin(), matches.end());
        return repeated == Repeated::first ? *earliest : *latest;
    }

    // Skipped: the clock jumped from offset `from` to the larger `to`.
    const seconds from = offsetAt(calendar, before);
    const seconds to = offsetAt(calendar, after);
    if (to <= from) {
        return std::nullopt;
    }
    switch (skipped) {
    case Skipped::strict:
        return std::nullopt;
    case Skipped::nextTimePreservingSmallerComponents:
        return shifted(*wall, -from);
    case Skipped::previousTimePreservingSmallerComponents:
        return shifted(*wall, -to);
    case Skipped::nextTime: {
        // The change lies between the two readings: the last second under `from` and the
        // first under `to`.
        Date under = shifted(*wall, -to);
        Date over = shifted(*wall, -from);
        while (over - under > seconds(1)) {
            const Date middle = under + std::chrono::floor<seconds>((over - under) / 2);
            (offsetAt(calendar, middle) == from ? under : over) = middle;
        }
        return over;
    }
    }
    return std::nullopt;
}

} // namespace larkvale::WallClock
