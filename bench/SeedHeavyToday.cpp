// Writes the heavy day of HeavyDay.h into a storage directory's logs as today's rows, from
// the start of today (the zone in TZ) up to now, so that collector-overhead measures the
// running program with a whole day behind it: each minute then derives and writes a day
// of ~1,400 minutes.
//
//   larkvale-seed-today <directory of the larkvale executable>

#include "Algorithm/DayBoundaries.h"
#include "Core/AppConfig.h"
#include "HeavyDay.h"
#include "Storage/EventLogFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/SyncStateFile.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

int main(int argc, char* argv[]) {
    using namespace larkvale;
    if (argc != 2) {
        std::fprintf(stderr, "usage: larkvale-seed-today <directory of the larkvale executable>\n");
        return 2;
    }
    const AppConfig config(AppConfig::readInfo(std::filesystem::path(argv[1]) / "Info.json"));
    const auto directory = config.applicationSupportDirectory();
    const Calendar calendar = Calendar::current();
    const Date now = std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now());
    const DateInterval today = DayBoundaries::day(now, calendar);

    const DerivationInput heavy = bench::heavyDay();
    const DayRows rows = bench::heavyDayLogRows(heavy);
    const auto shift = today.start - heavy.day.start;
    const auto ignore = [](auto, auto, auto) {};
    SyncStateFile syncState(directory);
    EventLogFile events(directory, 65536, syncState, ignore);
    SessionMinuteLogFile minutes(directory, 65536, syncState, ignore,
                                 [&] { return calendar.timeZoneIdentifier(); });
    std::size_t written = 0;
    for (Event event : rows.events) {
        event.date += shift;
        if (event.date >= today.start && event.date < now) {
            event.timezone = calendar.timeZoneIdentifier();
            events.append(event);
            ++written;
        }
    }
    for (SessionMinute minute : rows.minutes) {
        minute.minuteStart += shift;
        // Only finished minutes are in the log.
        if (minute.minuteStart >= today.start &&
            minute.minuteStart + std::chrono::minutes(1) <= now) {
            minute.timezone = calendar.timeZoneIdentifier();
            minutes.append(minute);
            ++written;
        }
    }
    std::printf("seeded %zu rows of today (%s) into %s\n", written,
                calendar.timeZoneIdentifier().c_str(), directory.c_str());
    return 0;
}
