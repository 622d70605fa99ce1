// Writes the heavy day of HeavyDay.h into a storage directory's logs as today's rows, from
// the start of today (the zone in TZ) up to now, so that collector-overhead measures the
// running program with a whole day behind it: each minute then derives and writes a day
// of ~1,400 minutes.
//
//   larkvale-seed-today [--past-days N] [--main-window] <directory of the larkvale executable>
//
// --past-days N: the N days before today have day files of that heavy day too, as a user's
// history of N days (read, not derived, when a page shows them).
// --main-window: the first-run preview counts as seen, so the main window opens at launch.

#include "Algorithm/DayBoundaries.h"
#include "Algorithm/DerivationPipeline.h"
#include "Core/AppConfig.h"
#include "Core/ErrorReporter.h"
#include "HeavyDay.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/EventLogFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/SettingsFile.h"
#include "Storage/SyncStateFile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

using namespace larkvale;

// Day files of the heavy day for the `count` days before `today`.
void seedPastDays(const std::filesystem::path& directory, const Calendar& calendar,
                  const DateInterval& today, int count, const DerivationInput& heavy) {
    ErrorReporter reporter{{directory, {}, "", nullptr, "bench", "bench"}};
    DerivedDayStore dayFiles(directory, calendar, reporter);
    const std::vector<DerivedMinute> minutes =
        DerivationPipeline::derive(heavy, heavy.day.end + std::chrono::minutes(5));
    for (int n = 1; n <= count; ++n) {
        const auto start = calendar.adding(CalendarUnit::day, -n, today.start);
        if (!start) {
            continue;
        }
        std::vector<DerivedMinute> day = minutes;
        for (DerivedMinute& minute : day) {
            minute.minuteStart += *start - heavy.day.start;
        }
        dayFiles.save(day, *start);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    int pastDays = 0;
    bool mainWindow = false;
    int argument = 1;
    for (; argument + 1 < argc; ++argument) {
        const std::string_view option = argv[argument];
        if (option == "--past-days" && argument + 2 < argc) {
            pastDays = std::atoi(argv[++argument]);
        } else if (option == "--main-window") {
            mainWindow = true;
        } else {
            break;
        }
    }
    if (argument + 1 != argc) {
        std::fprintf(stderr, "usage: larkvale-seed-today [--past-days N] [--main-window] "
                             "<directory of the larkvale executable>\n");
        return 2;
    }
    const AppConfig config(
        AppConfig::readInfo(std::filesystem::path(argv[argument]) / "Info.json"));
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
    if (pastDays > 0) {
        seedPastDays(directory, calendar, today, pastDays, heavy);
    }
    if (mainWindow) {
        ErrorReporter reporter{{directory, {}, "", nullptr, "bench", "bench"}};
        SettingsFile settingsFile(directory, reporter);
        AppSettings settings = settingsFile.load();
        settings.hasSeenPastDayPreview = true;
        settingsFile.save(settings);
    }
    std::printf("seeded %zu rows of today (%s) into %s\n", written,
                calendar.timeZoneIdentifier().c_str(), directory.c_str());
    return 0;
}
