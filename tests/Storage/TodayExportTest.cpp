#include "Storage/TodayExport.h"

#include "LogRows.h"
#include "Platform/Json.h"
#include "StorageLogs.h"
#include "Support/FileSizeLimit.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using namespace LogRows;
using Support::TemporaryDirectory;

std::vector<std::string> linesOf(const std::string& data) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < data.size();) {
        const std::size_t end = data.find('\n', start);
        lines.push_back(data.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string dateIn(const std::string& line, std::string_view key) {
    const auto object = Json::object(Json::parse(line));
    return Json::requiredString(object, key);
}

// The rows, stored in the real log files of a fresh directory.
struct StoredLogs {
    StoredLogs(const std::vector<Event>& events, const std::vector<SessionMinute>& minutes) {
        for (const auto& row : events) {
            logs.events().append(row);
        }
        for (const auto& row : minutes) {
            logs.minutes().append(row);
        }
    }

    std::string exportOf(Date day, const Calendar& calendar) {
        return TodayExport::data(logs.events(), logs.minutes(), day, calendar);
    }

    TemporaryDirectory directory;
    FileLogs logs{directory.path()};
};

TEST(TodayExport, WritesEachRowsStoredFormWithItsLocalDate) {
    SessionMinute row(uuid(1), utc(1717228800), "Europe/Berlin", "DEVICE");
    row.keyPresses = 3;
    row.mouseDistance = 0.5;
    StoredLogs stored({event(1, utc(1717228800), EventKind::sessionStart, "Mail")}, {row});

    // 8:00 UTC on 1 June 2024: 10:00 in Berlin.
    EXPECT_EQ(stored.exportOf(utc(1717236000), berlin),
              R"({"id":"00000000-0000-4000-8000-000000000001","date":"2024-06-01T10:00:00+02:00",)"
              R"("timezone":"Europe\/Berlin","kind":"session_start","app":"Mail",)"
              R"("startReason":"app_switch"})"
              "\n"
              R"({"sessionIdentifier":"00000000-0000-4000-8000-000000000001",)"
              R"("minuteStart":"2024-06-01T10:00:00+02:00","timezone":"Europe\/Berlin",)"
              R"("deviceIdentifier":"DEVICE","interactionSampleCount":0,"samplesWithInput":0,)"
              R"("samplesWithKeyPresses":0,"samplesWithPointerActions":0,)"
              R"("samplesWithScrollTicks":0,"keyPresses":3,"modifierPresses":0,"clicks":0,)"
              R"("drags":0,"scrollTicks":0,"mouseDistance":0.5,"pasteboardChanges":0,)"
              R"("focusSampleCount":0,"samplesWithTextFocus":0,"samplesWithContentFocus":0,)"
              R"("samplesWithControlFocus":0,"charactersAdded":0,"mediaSampleCount":0,)"
              R"("samplesWithForegroundAudio":0,"samplesWithForegroundVideo":0})"
              "\n");
    EXPECT_EQ(dateIn(linesOf(stored.exportOf(utc(1717236000), Calendar::utc()))[0], "date"),
              "2024-06-01T08:00:00Z");
}

TEST(TodayExport, TakesExactlyTheCalendarDayEventsFirst) {
    const Date midnight = utc(1717192800); // 1 June 2024, 00:00 in Berlin
    const Date nextMidnight = midnight + std::chrono::days(1);
    StoredLogs stored(
        {
            event(1, midnight - std::chrono::seconds(1), EventKind::started),
            event(2, midnight, EventKind::started),
            event(3, nextMidnight - std::chrono::seconds(1), EventKind::stopped),
            event(4, nextMidnight, EventKind::started),
        },
        {minute(9, midnight + std::chrono::minutes(5))});

    const auto lines = linesOf(stored.exportOf(midnight + std::chrono::hours(15), berlin));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(dateIn(lines[0], "date"), "2024-06-01T00:00:00+02:00");
    EXPECT_EQ(dateIn(lines[1], "date"), "2024-06-01T23:59:59+02:00");
    EXPECT_EQ(dateIn(lines[2], "minuteStart"), "2024-06-01T00:05:00+02:00")
        << "a minute earlier than an event still follows every event";

    EXPECT_EQ(StoredLogs({}, {}).exportOf(midnight, berlin), "");
}

TEST(TodayExport, TakesRowsAppendedAfterTheClockWasSetBack) {
    const Date midnight = utc(1717192800); // 1 June 2024, 00:00 in Berlin
    const Date morning = midnight + std::chrono::hours(9);
    const Date tomorrow = midnight + std::chrono::days(1) + std::chrono::hours(9);
    // The clock ran a day ahead for a while, then was set right.
    StoredLogs stored(
        {
            event(1, morning, EventKind::started),
            event(2, tomorrow, EventKind::sessionStart, "Mail"),
            event(3, morning + std::chrono::hours(1), EventKind::sessionStart, "Notes"),
        },
        {minute(1, morning), minute(2, tomorrow), minute(3, morning + std::chrono::hours(1))});

    const auto lines = linesOf(stored.exportOf(morning, berlin));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(dateIn(lines[0], "date"), "2024-06-01T09:00:00+02:00");
    EXPECT_EQ(dateIn(lines[1], "date"), "2024-06-01T10:00:00+02:00");
    EXPECT_EQ(dateIn(lines[2], "minuteStart"), "2024-06-01T09:00:00+02:00");
    EXPECT_EQ(dateIn(lines[3], "minuteStart"), "2024-06-01T10:00:00+02:00");
}

TEST(TodayExport, ADaylightSavingDayShowsTheOffsetOfEachRow) {
    const struct {
        const char* day;
        std::int64_t instants[3];
        const char* dates[3];
    } days[] = {
        // 31 March 2024: 02:00 becomes 03:00, a day of 23 hours.
        {"spring",
         {1711839600, 1711846800, 1711922399},
         {"2024-03-31T00:00:00+01:00", "2024-03-31T03:00:00+02:00", "2024-03-31T23:59:59+02:00"}},
        // 27 October 2024: 03:00 becomes 02:00 again, a day of 25 hours; 02:30 comes twice.
        {"autumn",
         {1729989000, 1729992600, 1730069999},
         {"2024-10-27T02:30:00+02:00", "2024-10-27T02:30:00+01:00", "2024-10-27T23:59:59+01:00"}},
    };
    for (const auto& day : days) {
        std::vector<Event> events;
        std::vector<SessionMinute> minutes;
        for (int i = 0; i < 3; ++i) {
            events.push_back(event(i, utc(day.instants[i]), EventKind::started));
            minutes.push_back(minute(i, utc(day.instants[i])));
        }
        // One second past the day's last: the next day already.
        events.push_back(event(3, utc(day.instants[2] + 1), EventKind::started));
        const auto lines =
            linesOf(StoredLogs(events, minutes).exportOf(utc(day.instants[1]), berlin));
        ASSERT_EQ(lines.size(), 6u) << day.day;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dateIn(lines[i], "date"), day.dates[i]) << day.day;
            EXPECT_EQ(dateIn(lines[3 + i], "minuteStart"), day.dates[i]) << day.day;
        }
    }
}

TEST(TodayExport, WritingReplacesTheChosenFileWholeOrFailsReadablyLeavingItAsItWas) {
    const TemporaryDirectory directory;
    const fs::path destination = directory / "today.jsonl";
    TemporaryDirectory::put(destination, "the export of yesterday\n");

    const std::string data(4096, 'x');
    {
        const Support::FileSizeLimit full(100);
        try {
            TodayExport::write(data, destination);
            FAIL() << "a write that failed was reported as done";
        } catch (const TodayExportError& error) {
            EXPECT_EQ(std::string(error.what()), "The export could not be saved: Could not write " +
                                                     destination.string() + ": File too large");
            EXPECT_EQ(error.reason(), "File too large") << "the reason alone names no path";
        }
    }
    EXPECT_EQ(directory.snapshot(),
              (std::map<std::string, std::string>{{"today.jsonl", "the export of yesterday\n"}}))
        << "no half-written file, no temporary left";

    EXPECT_THROW(TodayExport::write(data, directory / "missing" / "today.jsonl"), TodayExportError);

    TodayExport::write(data, destination);
    EXPECT_EQ(TemporaryDirectory::contentsOf(destination), data);
}

} // namespace
} // namespace larkvale
