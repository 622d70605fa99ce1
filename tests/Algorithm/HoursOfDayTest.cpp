#include "Algorithm/HoursOfDay.h"

#include "Platform/Calendar.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

// Around clock changes (whole hours, half an hour, 45-minute zones, after 2037 where the
// zone file's rule takes over) the hours match the calendar's, in time order, backwards and
// jumping about.
TEST(HoursOfDay, GivesTheCalendarsHourWhereverTheInstantsGo) {
    struct Case {
        std::string zone;
        int year;
        int month;
        int day;
    };
    const std::vector<Case> cases = {
        {"Europe/Berlin", 2024, 3, 30},      {"Europe/Berlin", 2024, 10, 26},
        {"Australia/Lord_Howe", 2024, 4, 6}, {"Australia/Lord_Howe", 2024, 10, 5},
        {"Asia/Kolkata", 2024, 6, 1},        {"America/St_Johns", 2024, 3, 9},
        {"Pacific/Chatham", 2024, 9, 28},    {"Europe/Berlin", 2051, 3, 25},
        {"America/New_York", 1968, 4, 27},   {"UTC", 2024, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone + " " + std::to_string(c.year));
        const Calendar calendar(c.zone);
        const Date from = *calendar.date({.year = c.year, .month = c.month, .day = c.day});
        std::vector<Date> instants;
        // Three days in steps of 7 minutes and 13 seconds, some off the whole second.
        for (int i = 0; i < 600; ++i) {
            instants.push_back(from + std::chrono::seconds(433 * i) +
                               std::chrono::microseconds(i % 3 == 0 ? 250'000 : 0));
        }
        std::vector<Date> order = instants;
        order.insert(order.end(), instants.rbegin(), instants.rend());
        for (std::size_t i = 0; i < instants.size(); ++i) {
            order.push_back(instants[(i * 211) % instants.size()]);
        }
        HoursOfDay hourOf(calendar);
        for (const Date instant : order) {
            ASSERT_EQ(hourOf(instant), static_cast<std::size_t>(calendar.hour(instant)))
                << unixSeconds(instant);
        }
    }
}

} // namespace
} // namespace larkvale
