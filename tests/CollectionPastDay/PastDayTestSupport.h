#pragma once

#include "Platform/Date.h"
#include "Platform/DateInterval.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace larkvale::PastDayTest {

// 2026-11-06 00:00 at -08:00, the day the fixtures were written for.
inline const Date dayStart = dateFromUnixSeconds(1'793'952'000);
inline const DateInterval day{dayStart, dayStart + std::chrono::hours(24)};

// The instant `hour`:`minute`:`second` after the day's start (negative hours reach back).
inline Date at(int hour, int minute = 0, int second = 0) {
    return dayStart + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second);
}

inline DateInterval span(Date start, Date end) {
    return {start, end};
}

inline std::string fixture(const std::string& name) {
    std::ifstream file(std::string(LARKVALE_TEST_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

} // namespace larkvale::PastDayTest
