// Today kept derived while the rows of a generated day arrive, over the real storage files:
// the coordinator carries what it derived from one derivation to the next, so after every
// step what it published and wrote must be exactly what a fresh derivation of the logs gives.

#include "Algorithm/DayBoundaries.h"
#include "Algorithm/MeterCalculator.h"
#include "Core/SessionLedger.h"
#include "FileStores.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "Platform/JsonWriter.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/QueuedBackgroundTasks.h"
#include "Storage/SettingsController.h"
#include "Support/GeneratedDay.h"
#include "TestRows.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace std::chrono_literals;
using testing_support::DayShape;

// Equal lists of minutes, or where they first differ.
::testing::AssertionResult sameMinutes(const std::vector<DerivedMinute>& kept,
                                       const std::vector<DerivedMinute>& afresh) {
    const auto [a, b] = std::ranges::mismatch(kept, afresh);
    if (a == kept.end() && b == afresh.end()) {
        return ::testing::AssertionSuccess();
    }
    const auto asJson = [](const auto& minute, const auto& end) {
        JsonWriter writer;
        if (minute != end) {
            minute->encode(writer);
        }
        return writer.take();
    };
    return ::testing::AssertionFailure()
           << kept.size() << " against " << afresh.size() << " minutes, first differing:\n"
           << asJson(a, kept.end()) << "\n"
           << asJson(b, afresh.end());
}

class CoordinatorOnGeneratedDayTest : public ::testing::TestWithParam<DayShape>,
                                      protected FileStores {
protected:
    CoordinatorOnGeneratedDayTest() : FileStores(Calendar::utc()) {}

    // Runs background work and what it hands back until nothing is left.
    void settle() {
        do {
            mainQueue.runPending();
        } while (background.runNext());
        mainQueue.runPending();
    }

    DayRows storedRows(const DateInterval& day) {
        return {eventLog.events(coordinator.history()->eventWindow(day)), minuteLog.minutes(day)};
    }

    // Today's rows and sessions as published, against the logs. With `derivedAt`, today's
    // minutes and meters too, as published and in its file, against today derived afresh at
    // that instant; `launched` while this run has taken in no minute of its own.
    void expectAsTheLogsGive(std::optional<Date> derivedAt, bool launched = false) {
        const DateInterval today = coordinator.today();
        DayRows rows = storedRows(today);
        ASSERT_EQ(coordinator.todayBuckets().rows(), rows.minutes);
        // Sessions do not depend on the instant they are rebuilt at.
        const Date now = derivedAt.value_or(clock.now());
        const auto sessions = SessionLedger::focusSessions(rows.events, rows.minutes, now);
        const auto mediaSessions = SessionLedger::mediaSessions(rows.events, now);
        ASSERT_EQ(coordinator.todaySessions().value(), sessions);
        ASSERT_EQ(coordinator.todayMediaSessions().value(), mediaSessions);
        if (!derivedAt) {
            return;
        }
        const auto minutes =
            coordinator.history()->derive(today, std::move(rows), sessions, mediaSessions, now);
        ASSERT_TRUE(sameMinutes(coordinator.todayMinutes().value(), minutes));
        ASSERT_EQ(coordinator.meters().value(),
                  launched ? DerivationCoordinator::launchMeters(minutes, now)
                           : MeterCalculator::meters(minutes, now));
        ASSERT_TRUE(sameMinutes(dayFiles.minutes(today.start), minutes));
    }

    // A day that has ended, as its file holds it, against the day derived afresh.
    void expectEndedDayDerivedAfresh(const DateInterval& day) {
        ASSERT_TRUE(sameMinutes(dayFiles.minutes(day.start),
                                coordinator.history()->derive(day, storedRows(day), clock.now())));
    }

    // What a blocklist purge does with the rows of one application's sessions.
    void purgeApp(const std::string& app) {
        std::set<Uuid> purged;
        eventLog.purge([&](const Event& event) {
            if (event.app != app) {
                return false;
            }
            purged.insert(event.id);
            return true;
        });
        minuteLog.purge(
            [&](const SessionMinute& minute) { return purged.contains(minute.sessionIdentifier); });
        coordinator.loadToday();
    }

    // A Monday in UTC; the run starts late the evening before.
    const DateInterval monday =
        DayBoundaries::day(dateFromUnixSeconds(1717372800), Calendar::utc());
    ManualClock clock{monday.start - 20min};
    ManualMainQueue mainQueue{clock};
    QueuedBackgroundTasks background;
    SettingsController settings{settingsFile, mainQueue};
    Emitter<const Event&> recorderEvents;
    DerivationCoordinator coordinator{eventLog,
                                      minuteLog,
                                      days,
                                      settings,
                                      overrides,
                                      recorderEvents,
                                      Calendar::utc(),
                                      {mainQueue, background, clock}};
};

// From the evening before through the day into the next: rows an earlier run stored, rows on
// time and late, events derived on their own or sharing, the idle threshold changed, one
// application purged and today loaded again while rows keep arriving, and two midnights.
TEST_P(CoordinatorOnGeneratedDayTest, PublishesAndWritesWhatAFreshDerivationGivesAfterEachStep) {
    const DayShape& shape = GetParam();
    const auto arrivals = testing_support::generatedDay(shape, monday, shape.seed);
    testing_support::SeededDraws draw(shape.seed * 7919);
    std::size_t next = 0;
    for (; next < arrivals.size() && arrivals[next].at <= clock.now(); ++next) {
        if (arrivals[next].event) {
            eventLog.append(*arrivals[next].event);
        } else {
            minuteLog.append(*arrivals[next].minute);
        }
    }
    coordinator.loadToday();
    settle();
    ASSERT_NO_FATAL_FAILURE(expectAsTheLogsGive(clock.now(), true)) << "loaded";

    // The day ended last, which rows arriving late still reach: its file as the last of them
    // left it, checked when the day is no longer kept.
    std::optional<DateInterval> endedDay;
    bool purged = false;
    bool settingsChanged = false; // to a threshold of one minute, two thirds through
    std::size_t checks = 0;
    while (next < arrivals.size()) {
        if (shape.changesSettings && !settingsChanged && next * 3 > arrivals.size() * 2) {
            settingsChanged = true;
            settings.setIdleMinutes(1);
            mainQueue.advance(DerivationCoordinator::settingsRederiveDelay);
            settle();
            ASSERT_NO_FATAL_FAILURE(expectAsTheLogsGive(clock.now())) << "settings changed";
        }
        const Date now = std::max(clock.now(), arrivals[next].at + draw.below(4) * 1min);
        const DateInterval dayBefore = coordinator.today();
        mainQueue.advance(now - clock.now());
        if (coordinator.today() != dayBefore) {
            if (endedDay) {
                ASSERT_NO_FATAL_FAILURE(expectEndedDayDerivedAfresh(*endedDay));
            }
            endedDay = dayBefore;
        }
        // Midway the logs are rewritten; this step's rows arrive while today loads again.
        if (!purged && next * 2 > arrivals.size()) {
            purged = true;
            if (endedDay) {
                ASSERT_NO_FATAL_FAILURE(expectEndedDayDerivedAfresh(*endedDay));
            }
            purgeApp("Terminal");
            endedDay.reset(); // no longer kept: it comes from the logs when asked for
        }
        // The rows that arrived by now, the events first (each log keeps its order): each
        // event derived on its own or sharing, then the minutes sharing one derivation.
        const bool eventsOneByOne = draw.chance(8);
        std::vector<SessionMinute> minutes;
        for (; next < arrivals.size() && arrivals[next].at <= now; ++next) {
            const auto& arrival = arrivals[next];
            if (arrival.event) {
                if (eventsOneByOne) {
                    settle();
                }
                eventLog.append(*arrival.event);
                recorderEvents.emit(*arrival.event);
                mainQueue.runPending();
            } else {
                minutes.push_back(*arrival.minute);
            }
        }
        // An event alone brings only the sessions up to date; a minute of today derives it.
        bool derivesToday = false;
        for (const auto& minute : minutes) {
            coordinator.record(minute);
            derivesToday = derivesToday || coordinator.today().contains(minute.minuteStart);
        }
        settle();
        ASSERT_NO_FATAL_FAILURE(
            expectAsTheLogsGive(derivesToday ? std::optional(now) : std::nullopt))
            << "at " << unixSeconds(now);
        checks += derivesToday ? 1 : 0;
    }
    ASSERT_TRUE(endedDay);
    ASSERT_NO_FATAL_FAILURE(expectEndedDayDerivedAfresh(*endedDay));
    EXPECT_TRUE(purged);
    EXPECT_EQ(coordinator.today(), DayBoundaries::day(monday.end, Calendar::utc()));
    EXPECT_GT(checks, 50U);
    EXPECT_TRUE(logFailures.empty());
}

INSTANTIATE_TEST_SUITE_P(GeneratedDays, CoordinatorOnGeneratedDayTest,
                         ::testing::Values(DayShape{"LateRowsOfEveryKind", 3, 5, true, true, 3,
                                                    true, 3, 11},
                                           DayShape{"MediaInMostSessionsAndLongQuiet", 3, 8, true,
                                                    true, 6, true, 3, 12}),
                         [](const auto& shape) { return std::string(shape.param.name); });

} // namespace
} // namespace larkvale
