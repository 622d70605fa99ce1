#include "Core/JSONCoding.h"
#include "LogRows.h"
#include "Platform/Iso8601.h"
#include "ReportLog.h"
#include "Storage/BlocklistPurge.h"
#include "Storage/DayFileName.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/JSONLines.h"
#include "Storage/Pruner.h"
#include "StorageLogs.h"
#include "StoragePrinters.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace larkvale {
namespace {

namespace fs = std::filesystem;
using namespace LogRows;
using Support::TemporaryDirectory;

const DateInterval allTime{utc(0), utc(4102444800)};

template <class Logs> class MaintenanceTest : public ::testing::Test {
protected:
    struct Storage {
        TemporaryDirectory directory;
        StorageLayout layout{directory.path()};
        Logs logs{directory.path()};
        ReportLog reports;
        DerivedDayStore days{directory.path(), berlin, reports.reporter()};

        void seed(const std::vector<Event>& events, const std::vector<SessionMinute>& minutes) {
            for (const auto& event : events) {
                logs.events().append(event);
            }
            for (const auto& minute : minutes) {
                logs.minutes().append(minute);
            }
            logs.flush();
        }
        std::vector<Event> events() { return logs.events().events(allTime); }
        std::vector<SessionMinute> minutes() { return logs.minutes().minutes(allTime); }
        std::set<std::string> derivedNames() const {
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(layout.derivedDirectory())) {
                names.insert(entry.path().filename().string());
            }
            return names;
        }
    };
};

using LogKinds = ::testing::Types<FileLogs, InMemoryLogs>;
TYPED_TEST_SUITE(MaintenanceTest, LogKinds);

DerivedMinute derivedMinute(Date start, std::optional<std::string> app) {
    return {start,           Mode::typing,   0.5, Purpose::build, std::move(app), 3,
            MinuteSignals{}, MinuteMeters{}, 14};
}

TYPED_TEST(MaintenanceTest, PruningCutsLogsAtTheInstantAndDayFilesAtTheCutoffsDay) {
    // Berlin: the end of summer time 2023 (02:30 twice), the turn of the year, and the start
    // of summer time 2024 (a day of 23 hours).
    const std::int64_t instants[] = {
        1698535800, // 2023-10-29 01:30 +02:00
        1698543000, // 2023-10-29 02:30 +01:00
        1704063599, // 2023-12-31 23:59:59 +01:00
        1704113999, // 2024-01-01 13:59:59 +01:00
        1704114000, // 2024-01-01 14:00 +01:00
        1711841399, // 2024-03-31 00:29:59 +01:00
        1711841400, // 2024-03-31 00:30 +01:00
        1711846800, // 2024-03-31 03:00 +02:00
        1711954800, // 2024-04-01 09:00 +02:00
    };
    const std::set<std::string> otherNames = {"notes.txt", "backup.json", "2024-01.json"};
    const struct {
        int cutoff; // the index of the first instant kept
        std::set<std::string> dayFilesKept;
    } cases[] = {
        {4, {"2024-01-01.json", "2024-03-30.json", "2024-03-31.json", "2024-04-01.json"}},
        {6, {"2024-03-31.json", "2024-04-01.json"}},
    };
    for (const auto& c : cases) {
        typename TestFixture::Storage storage;
        std::vector<Event> events;
        std::vector<SessionMinute> minutes;
        for (int i = 0; i < std::ssize(instants); ++i) {
            events.push_back(event(i, utc(instants[i]), EventKind::started));
            minutes.push_back(minute(i, utc(instants[i])));
            storage.days.save({derivedMinute(utc(instants[i]), "Mail")}, utc(instants[i]));
        }
        storage.days.save({}, utc(1711803600)); // 2024-03-30, noon
        for (const auto& name : otherNames) {
            TemporaryDirectory::put(storage.layout.derivedDirectory() / name, "kept");
        }
        storage.seed(events, minutes);

        Pruner::prune(storage.logs.events(), storage.logs.minutes(), storage.layout,
                      utc(instants[c.cutoff]), berlin);

        EXPECT_EQ(storage.events(), std::vector(events.begin() + c.cutoff, events.end()))
            << "an event at the cutoff stays, one a second earlier goes";
        EXPECT_EQ(storage.minutes(), std::vector(minutes.begin() + c.cutoff, minutes.end()));
        std::set<std::string> expectedNames = c.dayFilesKept;
        expectedNames.insert(otherNames.begin(), otherNames.end());
        EXPECT_EQ(storage.derivedNames(), expectedNames) << "cutoff " << c.cutoff;
    }
}

TYPED_TEST(MaintenanceTest, PurgingATermBlocksItsSessionsAndRemovesEveryOtherTraceOfIt) {
    typename TestFixture::Storage storage;
    const Date start = utc(1717228800); // 1 June 2024, 10:00 in Berlin
    const auto at = [&](int minutes) { return start + std::chrono::minutes(minutes); };
    Event alreadyBlocked = BlocklistPurge::blockedStart(event(7, at(-60), EventKind::sessionStart));
    const std::vector<Event> events = {
        alreadyBlocked,
        event(1, at(0), EventKind::sessionStart, "Firefox", "MyBank - Login"),
        event(2, at(2), EventKind::sessionEnd, "Firefox", "MyBank - Login", 1),
        event(3, at(2), EventKind::sessionStart, "Mail", "Inbox"),
        event(4, at(3), EventKind::audioOutputStart, "Banking Radio", {}, 4),
        event(5, at(4), EventKind::screenLocked),
    };
    const std::vector<SessionMinute> minutes = {minute(1, at(0)), minute(1, at(1)),
                                                minute(3, at(2))};
    storage.seed(events, minutes);
    const Date june2 = start + std::chrono::days(1);
    const Date june3 = june2 + std::chrono::days(1);
    storage.days.save({derivedMinute(at(0), "Banking Radio"), derivedMinute(at(1), "Mail")}, start);
    storage.days.save({derivedMinute(june2, "Mail"), derivedMinute(june2, std::nullopt)}, june2);
    TemporaryDirectory::put(storage.days.fileURL(june3), "[{\"focusedApp\":\"Banking Radio\"");

    BlocklistPurge::purge(" BANK\n", storage.logs.events(), storage.logs.minutes(), storage.days);

    EXPECT_EQ(storage.events(),
              (std::vector<Event>{alreadyBlocked, BlocklistPurge::blockedStart(events[1]),
                                  events[3], events[5]}));
    const auto blockedStart = storage.events()[1];
    EXPECT_TRUE(blockedStart.isBlocked);
    EXPECT_EQ(blockedStart.startReason, SessionStartReason::appSwitch);
    EXPECT_EQ(blockedStart.id, uuid(1));
    EXPECT_EQ(blockedStart.focusFields(), FocusFields{});
    EXPECT_EQ(storage.minutes(), (std::vector<SessionMinute>{minutes[0].countsOnly(),
                                                             minutes[1].countsOnly(), minutes[2]}));
    EXPECT_EQ(storage.derivedNames(), std::set<std::string>{"2024-06-02.json"})
        << "a day naming a blocked app, and a day nobody can read, are derived again";

    for (const auto& [name, contents] : storage.directory.snapshot()) {
        EXPECT_EQ(Text::lowercased(contents).find("bank"), std::string::npos) << name;
    }
    for (const auto& row : storage.events()) {
        EXPECT_EQ(Text::lowercased(JSONCoding::encode(row)).find("bank"), std::string::npos);
    }

    const auto eventsAfter = storage.events();
    const auto minutesAfter = storage.minutes();
    BlocklistPurge::purge("bank", storage.logs.events(), storage.logs.minutes(), storage.days);
    EXPECT_EQ(storage.events(), eventsAfter) << "nothing left to match";
    EXPECT_EQ(storage.minutes(), minutesAfter);
}

TYPED_TEST(MaintenanceTest, PurgingATermOfOnlyMediaEventsLeavesTheMinutesAlone) {
    typename TestFixture::Storage storage;
    const Date start = utc(1717228800);
    const std::vector<Event> events = {
        event(1, start, EventKind::sessionStart, "Mail"),
        event(2, start, EventKind::audioOutputStart, "Spotify", {}, 2),
        event(3, start + std::chrono::minutes(5), EventKind::audioOutputStop, "Spotify", {}, 2),
    };
    const std::vector<SessionMinute> minutes = {minute(1, start)};
    storage.seed(events, minutes);

    BlocklistPurge::purge("spotify", storage.logs.events(), storage.logs.minutes(), storage.days);
    EXPECT_EQ(storage.events(), std::vector<Event>{events[0]});
    EXPECT_EQ(storage.minutes(), minutes);
}

// An event log whose interval reads find nothing and whose rewrites may fail at their very
// end, as on a full disk: the purge can only go by what the rewrite answers.
class EventLogThatHidesItsRows final : public EventStore {
public:
    EventLogThatHidesItsRows(std::vector<Event> rows, bool rewritesFail)
        : rows_(std::move(rows)), rewritesFail_(rewritesFail) {}

    void append(const Event& event) noexcept override { rows_.append(event); }
    std::vector<Event> events(const std::optional<Event>&, std::int64_t) noexcept override {
        return {};
    }
    std::vector<Event> events(const DateInterval&) noexcept override { return {}; }
    RewriteOutcome purge(const Predicate&) noexcept override { return RewriteOutcome::failed; }
    RewriteOutcome rewrite(const Transform& transform) noexcept override {
        if (!rewritesFail_) {
            return rows_.rewrite(transform);
        }
        for (const Event& event : rows_.rows()) {
            transform(event);
        }
        return RewriteOutcome::failed;
    }
    std::vector<Event> rows() const { return rows_.rows(); }

private:
    InMemoryEventStore rows_;
    bool rewritesFail_;
};

TEST(BlocklistPurge, MinutesFollowWhatTheEventRewriteAnswered) {
    const TemporaryDirectory directory;
    ReportLog reports;
    DerivedDayStore days(directory.path(), berlin, reports.reporter());
    const Date start = utc(1717228800);
    const Event bank = event(1, start, EventKind::sessionStart, "MyBank");
    for (const bool rewritesFail : {true, false}) {
        SCOPED_TRACE(rewritesFail ? "rewrite failed" : "rewrite succeeded");
        EventLogThatHidesItsRows eventLog({bank}, rewritesFail);
        InMemorySessionMinuteStore minuteLog({minute(1, start)});

        BlocklistPurge::purge("bank", eventLog, minuteLog, days);
        EXPECT_EQ(eventLog.rows(),
                  std::vector{rewritesFail ? bank : BlocklistPurge::blockedStart(bank)});
        EXPECT_EQ(minuteLog.minutes(allTime),
                  std::vector{rewritesFail ? minute(1, start) : minute(1, start).countsOnly()})
            << "a session that still shows its app keeps its minutes whole";
    }
}

TYPED_TEST(MaintenanceTest, PurgingASessionBehindAClockStepStillReducesItsMinutes) {
    typename TestFixture::Storage storage;
    const Date start = utc(1717228800);
    // The clock ran a day ahead when the mail session was recorded, and was then set back.
    storage.seed({event(2, start + std::chrono::days(1), EventKind::sessionStart, "Mail"),
                  event(1, start, EventKind::sessionStart, "MyBank")},
                 {minute(2, start + std::chrono::days(1)), minute(1, start)});

    BlocklistPurge::purge("bank", storage.logs.events(), storage.logs.minutes(), storage.days);
    EXPECT_EQ(storage.minutes(), (std::vector{minute(2, start + std::chrono::days(1)),
                                              minute(1, start).countsOnly()}));
}

TYPED_TEST(MaintenanceTest, PurgingABlankTermChangesNothing) {
    typename TestFixture::Storage storage;
    const Date start = utc(1717228800);
    const std::vector<Event> events = {event(1, start, EventKind::sessionStart, "  ")};
    storage.seed(events, {minute(1, start)});
    storage.days.save({derivedMinute(start, "Mail")}, start);
    const auto before = storage.directory.snapshot();

    for (const char* blank : {"", "  \t\n"}) {
        BlocklistPurge::purge(blank, storage.logs.events(), storage.logs.minutes(), storage.days);
    }
    EXPECT_EQ(storage.events(), events);
    EXPECT_EQ(storage.directory.snapshot(), before);
}

TYPED_TEST(MaintenanceTest, RowsOfAnyYearTheLogsCanNameSurvivePurgesAndPrunes) {
    typename TestFixture::Storage storage;
    const DateInterval everything{Iso8601::earliest(), Iso8601::latest() + std::chrono::seconds(1)};
    const Date now = utc(1717228800); // 1 June 2024
    const Date dates[] = {
        Iso8601::earliest(),
        utc(-31007361600), // 0987-06-01 12:00
        utc(-11676096000), // 1600-01-01
        now,
        utc(10413792000), // 2300-01-01
        Iso8601::latest(),
    };
    const std::size_t blocked = 3;
    std::vector<Event> events;
    std::vector<SessionMinute> minutes;
    for (int i = 0; i < std::ssize(dates); ++i) {
        events.push_back(
            event(i, dates[i], EventKind::sessionStart, i == blocked ? "MyBank" : "Mail"));
        minutes.push_back(minute(i, dates[i]));
    }
    storage.seed(events, minutes);

    BlocklistPurge::purge("bank", storage.logs.events(), storage.logs.minutes(), storage.days);
    events[blocked] = BlocklistPurge::blockedStart(events[blocked]);
    minutes[blocked] = minutes[blocked].countsOnly();
    EXPECT_EQ(storage.logs.events().events(everything), events);
    EXPECT_EQ(storage.logs.minutes().minutes(everything), minutes);

    Pruner::prune(storage.logs.events(), storage.logs.minutes(), storage.layout, now, berlin);
    EXPECT_EQ(storage.logs.events().events(everything),
              std::vector(events.begin() + blocked, events.end()));
    EXPECT_EQ(storage.logs.minutes().minutes(everything),
              std::vector(minutes.begin() + blocked, minutes.end()));
}

// On the real log files every rewrite carries the upload cursor and raises the generation,
// so an upload that read its tail before the rewrite cannot advance past rows it never sent.
class LogRewriteTest : public ::testing::Test {
protected:
    template <class Row> static std::string lines(std::initializer_list<Row> rows) {
        std::string text;
        for (const Row& row : rows) {
            text += *JSONLines::encodeLine(row);
        }
        return text;
    }

    TemporaryDirectory directory;
    FileLogs logs{directory.path()};
    ReportLog reports;
    DerivedDayStore days{directory.path(), berlin, reports.reporter()};
    const Date start = utc(1704063599); // 2023-12-31 23:59:59 in Berlin
    const std::vector<Event> events = {
        event(1, start, EventKind::sessionStart, "MyBank"),
        event(2, start + std::chrono::seconds(1), EventKind::audioOutputStart, "Spotify", {}, 2),
        event(3, start + std::chrono::seconds(2), EventKind::sessionStart, "Mail"),
        event(4, start + std::chrono::seconds(3), EventKind::screenLocked),
    };
    const std::vector<SessionMinute> minutes = {minute(1, start), minute(3, start)};

    void SetUp() override {
        for (const auto& row : events) {
            logs.eventLog.append(row);
        }
        for (const auto& row : minutes) {
            logs.minuteLog.append(row);
        }
    }
};

TEST_F(LogRewriteTest, PruningCarriesTheCursorsAndRewritesNothingWhenNothingIsOldEnough) {
    const auto before = logs.eventLog.unsyncedTail();
    const auto uploaded = lines({events[0], events[1], events[2]}).size();
    ASSERT_TRUE(logs.eventLog.advanceSyncCursor(uploaded, before.generation));

    const Date cutoff = start + std::chrono::seconds(2);
    Pruner::prune(logs.eventLog, logs.minuteLog, StorageLayout(directory.path()), cutoff, berlin);
    EXPECT_EQ(logs.eventLog.unsyncedTail(), (SyncCursorLog::Tail{lines({events[3]}), 1}));
    EXPECT_EQ(logs.minuteLog.unsyncedTail(), (SyncCursorLog::Tail{"", 1}));
    EXPECT_FALSE(logs.eventLog.advanceSyncCursor(1, before.generation))
        << "an upload that read before the rewrite";

    const auto identity = [](const fs::path& file) {
        struct stat status {};
        return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const auto eventsFile = identity(logs.eventLog.fileURL());
    Pruner::prune(logs.eventLog, logs.minuteLog, StorageLayout(directory.path()), cutoff, berlin);
    EXPECT_EQ(logs.eventLog.unsyncedTail(), (SyncCursorLog::Tail{lines({events[3]}), 1}))
        << "nothing old enough: no rewrite, and uploads go on where they were";
    EXPECT_EQ(logs.minuteLog.unsyncedTail().generation, 1);
    EXPECT_EQ(identity(logs.eventLog.fileURL()), eventsFile);
    EXPECT_TRUE(logs.reports.empty());
}

TEST_F(LogRewriteTest, APurgeRewritesOnlyTheLogsItHasToAndCarriesTheirCursors) {
    const auto tail = logs.eventLog.unsyncedTail();
    ASSERT_TRUE(logs.eventLog.advanceSyncCursor(tail.data.size(), tail.generation));

    BlocklistPurge::purge(" ", logs.eventLog, logs.minuteLog, days);
    EXPECT_EQ(logs.syncState.load().rewriteGeneration, 0);

    BlocklistPurge::purge("spotify", logs.eventLog, logs.minuteLog, days);
    EXPECT_EQ(logs.eventLog.unsyncedTail(), (SyncCursorLog::Tail{"", 1}))
        << "everything had been uploaded, and still is";
    EXPECT_EQ(logs.minuteLog.unsyncedTail(),
              (SyncCursorLog::Tail{lines({minutes[0], minutes[1]}), 0}))
        << "no session matched: the minute log is not rewritten";

    BlocklistPurge::purge("BANK", logs.eventLog, logs.minuteLog, days);
    EXPECT_EQ(logs.eventLog.unsyncedTail().generation, 2);
    EXPECT_EQ(logs.minuteLog.unsyncedTail(),
              (SyncCursorLog::Tail{lines({minutes[0].countsOnly(), minutes[1]}), 1}));
    EXPECT_FALSE(logs.eventLog.advanceSyncCursor(1, tail.generation));
    EXPECT_TRUE(logs.reports.empty());
}

} // namespace
} // namespace larkvale
