#include "Pages/DurationText.h"

#include <cmath>
#include <limits>

namespace larkvale::DurationText {

namespace {

// Whole seconds rounded down, 0 below one second; beyond the range of whole numbers (or not
// a number) it holds at the nearer end.
std::int64_t wholeSeconds(double value) {
    if (!(value >= 1)) {
        return 0;
    }
    constexpr double limit = 9.2e18;
    return value >= limit ? static_cast<std::int64_t>(limit)
                          : static_cast<std::int64_t>(std::floor(value));
}

std::string hoursAndMinutes(std::int64_t minutes) {
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    return rest == 0 ? std::to_string(hours) + "h"
                     : std::to_string(hours) + "h " + std::to_string(rest) + "m";
}

} // namespace

std::string seconds(double value) {
    const std::int64_t s = wholeSeconds(value);
    if (s >= 3600) {
        return hoursAndMinutes(s / 60);
    }
    if (s < 60) {
        return std::to_string(s) + "s";
    }
    const std::int64_t rest = s % 60;
    return rest == 0 ? std::to_string(s / 60) + "m"
                     : std::to_string(s / 60) + "m " + std::to_string(rest) + "s";
}

std::string wholeMinutes(std::int64_t minutes) {
    if (minutes < 1) {
        return "0m";
    }
    // As many minutes in seconds; beyond what seconds can hold the hours text is the same.
    if (minutes > std::numeric_limits<std::int64_t>::max() / 60) {
        return hoursAndMinutes(minutes);
    }
    return seconds(static_cast<double>(minutes * 60));
}

std::string streakMinutes(std::int64_t minutes) {
    return minutes < 60 ? std::to_string(minutes) + "m" : hoursAndMinutes(minutes);
}

std::string preview(double value) {
    if (!(value > 0)) {
        return "0m";
    }
    const std::int64_t minutes = wholeSeconds(value) / 60;
    if (minutes < 1) {
        return "<1m";
    }
    return minutes < 60 ? std::to_string(minutes) + "m" : hoursAndMinutes(minutes);
}

} // namespace larkvale::DurationText
