#include "Pages/Support/DerivationCoordinator.h"

#include "Algorithm/MeterCalculator.h"
#include "Core/SessionLedger.h"
#include "Core/Testing/InMemoryDerivedMinuteStore.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Core/Testing/InMemoryPurposeOverrideStore.h"
#include "Core/Testing/InMemorySessionMinuteStore.h"
#include "Core/Testing/InMemorySettingsStore.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/QueuedBackgroundTasks.h"
#include "RecordingStores.h"
#include "TestRows.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace larkvale {
namespace {

using namespace testing_rows;

// The coordinator over in-memory stores, on virtual time, with background work run by hand.
class DerivationCoordinatorTest : public ::testing::Test, protected RecordedMemoryStores {
protected:
    DerivationCoordinatorTest() : RecordedMemoryStores(berlin()) { overrides.save(editorBuilds()); }

    // Builds the coordinator with the clock at `now`.
    DerivationCoordinator& launch(Date now) {
        clock.set(now);
        launched = std::make_unique<DerivationCoordinator>(
            eventLog, minuteLog, days, settings, overrides, recorderEvents, berlin(),
            DerivationCoordinator::Services{mainQueue, background, clock,
                                            [this] { return userCalendar; }});
        derivationCount =
            launched->todayMinutes().changed.connect([this](const auto&) { ++derivations; });
        return *launched;
    }

    // What the event recorder does with an accepted event.
    void recordEvent(const Event& event) {
        eventMemory.append(event);
        recorderEvents.emit(event);
    }

    std::vector<SessionMinute> storedMinutes() const { return minuteMemory.rows(); }

    // Runs background work and what it hands back until nothing is left.
    void settle() {
        do {
            mainQueue.runPending();
        } while (background.runNext());
        mainQueue.runPending();
    }

    ManualClock clock;
    ManualMainQueue mainQueue{clock};
    QueuedBackgroundTasks background;
    InMemoryPurposeOverrideStore overrides;
    InMemorySettingsStore settingsStore;
    SettingsController settings{settingsStore, mainQueue};
    Emitter<const Event&> recorderEvents;
    // The zone the system reports.
    Calendar userCalendar = berlin();
    std::unique_ptr<DerivationCoordinator> launched;
    Connection derivationCount;
    int derivations = 0;
    Rows rows_;
    const DateInterval day = monday();
    const Event session = rows_.sessionStart(plus(day.start, 9));
};

TEST_F(DerivationCoordinatorTest, StoresAMinuteAtOnceAndDerivesTodayOffTheMainThread) {
    auto& coordinator = launch(plus(day.start, 10));
    EXPECT_EQ(coordinator.today(), day);
    EXPECT_TRUE(days.saves().empty()); // construction derives nothing

    const auto minute = Rows::typing(session, plus(day.start, 9, 58));
    coordinator.record(minute);
    EXPECT_EQ(storedMinutes(), std::vector{minute});
    EXPECT_EQ(coordinator.todayBuckets().rows(), std::vector{minute});
    EXPECT_TRUE(coordinator.todayMinutes().value().empty());
    EXPECT_TRUE(days.saves().empty());
    EXPECT_EQ(background.queuedCount(), 1U);

    // Rows of the same minute that come while it derives share one more derivation.
    std::vector<SessionMinute> later;
    for (const char* app : {"Terminal", "Browser"}) {
        later.push_back(
            Rows::quiet(rows_.sessionStart(plus(day.start, 9, 59), app), plus(day.start, 9, 59)));
        coordinator.record(later.back());
    }
    later.push_back(Rows::typing(session, plus(day.start, 9, 59)));
    coordinator.record(later.back());
    EXPECT_EQ(storedMinutes().size(), 4U);
    EXPECT_EQ(background.queuedCount(), 1U);

    settle();
    EXPECT_EQ(derivations, 2);
    const auto saves = days.saves();
    ASSERT_EQ(saves.size(), 2U);
    // The first from the first minute alone, the last from all four, written in that order.
    EXPECT_EQ(saves[0].minutes,
              coordinator.history()->derive(day, DayRows{{}, {minute}}, plus(day.start, 10)));
    EXPECT_EQ(saves[1].minutes, coordinator.todayMinutes().value());
    ASSERT_EQ(coordinator.todayMinutes().value().size(), 600U); // complete minutes up to 10:00
    EXPECT_EQ(coordinator.todayMinutes().value().back().mode, Mode::typing);
    EXPECT_EQ(dayMemory.minutes(day.start), coordinator.todayMinutes().value());
    EXPECT_GT(coordinator.meters().value().productivity, 0);
}

TEST_F(DerivationCoordinatorTest, ALaunchShowsWhereTheDayStoodUntilItsOwnFirstMinute) {
    // An earlier run typed from 9:00 to 9:29 and stopped at 9:30.
    eventMemory.append(session);
    for (int i = 0; i < 30; ++i) {
        minuteMemory.append(Rows::typing(session, plus(day.start, 9, i)));
    }
    eventMemory.append(rows_.event(EventKind::stopped, plus(day.start, 9, 30)));
    struct Case {
        int launchMinute;
        bool carried;
    };
    // Ten minutes later the morning's scores still stand; two hours later they are stale.
    for (const Case c : {Case{40, true}, Case{150, false}}) {
        SCOPED_TRACE(c.launchMinute);
        auto& coordinator = launch(plus(day.start, 9, c.launchMinute));
        coordinator.loadToday();
        settle();
        const auto& minutes = coordinator.todayMinutes().value();
        const Meters typed = MeterCalculator::meters(std::span(minutes).first(9 * 60 + 30),
                                                     plus(day.start, 9, c.launchMinute));
        ASSERT_GT(typed.lockedIn, 0);
        EXPECT_EQ(coordinator.meters().value(), c.carried ? typed : Meters::floor);

        // The run's own first minute decides from then on, as it would have.
        clock.set(plus(day.start, 9, c.launchMinute + 2));
        coordinator.record(Rows::quiet(session, plus(day.start, 9, c.launchMinute)));
        settle();
        EXPECT_EQ(coordinator.meters().value(),
                  MeterCalculator::meters(coordinator.todayMinutes().value(), clock.now()));
    }
}

TEST_F(DerivationCoordinatorTest, StoresEveryMinuteButTakesInOnlyTodays) {
    auto& coordinator = launch(plus(day.start, 10));
    const struct {
        Date minuteStart;
        bool isToday;
    } cases[] = {
        {day.start, true},
        {day.end, false},
        {day.start - std::chrono::minutes(1), false},
        {plus(day.start, 9, 30), true},
    };
    std::vector<SessionMinute> taken;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto minute = Rows::typing(session, cases[i].minuteStart);
        coordinator.record(minute);
        EXPECT_EQ(storedMinutes().size(), i + 1);
        EXPECT_EQ(storedMinutes().back(), minute);
        if (cases[i].isToday) {
            taken.push_back(minute);
        }
        EXPECT_EQ(coordinator.todayBuckets().rows(), taken) << i;
    }
    settle();
    EXPECT_EQ(derivations, 2);
    EXPECT_EQ(days.saves().size(), 2U);
}

TEST_F(DerivationCoordinatorTest, AMinuteFromAnotherThreadArrivesThroughTheMainQueue) {
    auto& coordinator = launch(plus(day.start, 10));
    const auto minute = Rows::typing(session, plus(day.start, 9, 59));
    std::thread collector([&] { coordinator.record(minute); });
    collector.join();
    EXPECT_TRUE(coordinator.todayBuckets().rows().empty());
    EXPECT_TRUE(storedMinutes().empty());

    mainQueue.runPending();
    EXPECT_EQ(storedMinutes(), std::vector{minute});
    EXPECT_EQ(coordinator.todayBuckets().rows(), std::vector{minute});
    settle();
    EXPECT_EQ(derivations, 1);
}

// What a list view needs to insert or update rows instead of reloading them all. A minute's
// bucket row is appended as it is taken in; the sessions change when its derivation is back.
TEST_F(DerivationCoordinatorTest, ListsTellWhatEachMinuteChanged) {
    auto& coordinator = launch(plus(day.start, 10));
    std::vector<ListChange> buckets;
    std::vector<ListChange> sessions;
    ConnectionBag views;
    views.add(coordinator.todayBucketsChanged().connect(
        [&](const ListChange& change) { buckets.push_back(change); }));
    views.add(coordinator.todaySessions().changed.connect(
        [&](const ListUpdate<FocusSession>& update) { sessions.push_back(update.change); }));

    recordEvent(session);
    settle();
    for (const int minute : {30, 31}) {
        coordinator.record(Rows::typing(session, plus(day.start, 9, minute)));
        EXPECT_EQ(buckets.back(), ListChange::appended(buckets.size() - 1, 1));
        settle();
    }
    recordEvent(rows_.sessionEnd(session, plus(day.start, 9, 32)));
    settle();

    EXPECT_EQ(buckets, (std::vector{ListChange::appended(0, 1), ListChange::appended(1, 1)}));
    EXPECT_EQ(sessions, (std::vector{ListChange::appended(0, 1), ListChange::unchanged(),
                                     ListChange::unchanged(), ListChange::replaced(0)}));
}

TEST_F(DerivationCoordinatorTest, EventsReachTodaysSessionsOnALaterTurnWithoutDeriving) {
    auto& coordinator = launch(plus(day.start, 10));
    recordEvent(session);
    recordEvent(rows_.event(EventKind::audioOutputStart, plus(day.start, 9, 10), "Music"));
    EXPECT_TRUE(coordinator.todaySessions().value().empty());

    settle();
    ASSERT_EQ(coordinator.todaySessions().value().size(), 1U);
    EXPECT_EQ(coordinator.todaySessions().value().front().id, session.id);
    EXPECT_EQ(coordinator.todayMediaSessions().value().size(), 1U);
    EXPECT_EQ(eventMemory.rows().size(), 2U); // the recorder's, never stored again
    EXPECT_EQ(derivations, 0);
    EXPECT_TRUE(days.saves().empty());

    // Once today's sessions are kept, an event is folded in on the main thread: no thread
    // wakes for an application switch.
    const Event next = rows_.sessionStart(plus(day.start, 9, 20));
    recordEvent(next);
    mainQueue.runPending();
    EXPECT_FALSE(background.runNext());
    ASSERT_EQ(coordinator.todaySessions().value().size(), 2U);
    EXPECT_EQ(coordinator.todaySessions().value().back().id, next.id);
    EXPECT_TRUE(coordinator.todaySessions().value().front().end.has_value());

    // An event of another day is ignored.
    recordEvent(rows_.sessionStart(day.end));
    settle();
    EXPECT_EQ(coordinator.todaySessions().value().size(), 2U);
}

TEST_F(DerivationCoordinatorTest, ADerivationOvertakenByALoadIsWrittenFirstAndNeverShown) {
    // An earlier run stored the morning; this run takes in a minute before loading today
    // (a reload after a purge comes the same way).
    minuteMemory.append(Rows::typing(session, plus(day.start, 9)));
    eventMemory.append(session);
    auto& coordinator = launch(plus(day.start, 10));
    const auto minute = Rows::typing(session, plus(day.start, 9, 58));
    coordinator.record(minute);
    coordinator.loadToday();

    ASSERT_TRUE(background.runNext()); // the derivation begun before the load
    ASSERT_TRUE(background.runNext()); // the load
    mainQueue.runPending();
    EXPECT_TRUE(coordinator.todayMinutes().value().empty());
    EXPECT_EQ(derivations, 0);

    settle();
    EXPECT_EQ(derivations, 1);
    const auto saves = days.saves();
    ASSERT_EQ(saves.size(), 2U);
    EXPECT_EQ(saves[0].minutes.at(9 * 60).mode, Mode::absent); // from the one minute it had
    EXPECT_EQ(saves[1].minutes, coordinator.todayMinutes().value());
    EXPECT_EQ(dayMemory.minutes(day.start), coordinator.todayMinutes().value());
    EXPECT_EQ(coordinator.todayMinutes().value().at(9 * 60).mode, Mode::typing);
    EXPECT_EQ(coordinator.todayMinutes().value().at(9 * 60 + 58).mode, Mode::typing);
    EXPECT_EQ(coordinator.todaySessions().value(),
              SessionLedger::focusSessions(eventMemory.rows(), minuteMemory.rows(), clock.now()));
}

TEST_F(DerivationCoordinatorTest, RowsArrivingDuringALoadAreParkedThenMergedOnceAndDerivedOnce) {
    // An earlier run stored the morning, and yesterday evening's session start.
    const Event evening = rows_.sessionStart(plus(day.start, -2));
    eventMemory.append(evening);
    eventMemory.append(session);
    for (int i = 0; i < 30; ++i) {
        minuteMemory.append(Rows::typing(session, plus(day.start, 9, i)));
    }
    auto& coordinator = launch(plus(day.start, 10));
    coordinator.loadToday();
    EXPECT_EQ(background.queuedCount(), 1U);

    // Before the read: these reach the logs, so the load brings them too.
    const auto early = Rows::typing(session, plus(day.start, 9, 58));
    coordinator.record(early);
    const Event switched = rows_.sessionStart(plus(day.start, 9, 59));
    recordEvent(switched);
    mainQueue.runPending();
    settings.setIdleMinutes(10);
    mainQueue.advance(Seconds(1.5)); // the settings change derives nothing while loading
    // Published while the load runs but stored too late for its read: only parked.
    const Event audio = rows_.event(EventKind::audioOutputStart, plus(day.start, 9, 59), "Music");
    recorderEvents.emit(audio);
    mainQueue.runPending();
    background.runAll();
    eventMemory.append(audio);
    // After the read: only parked.
    const auto late = Rows::typing(switched, plus(day.start, 9, 59));
    coordinator.record(late);
    EXPECT_TRUE(coordinator.todayBuckets().rows().empty());
    EXPECT_EQ(derivations, 0);
    EXPECT_TRUE(days.saves().empty());

    settle();

    EXPECT_EQ(eventLog.reads(), (std::vector<DateInterval>{{plus(day.start, -24), day.end}}));
    EXPECT_EQ(minuteLog.reads(), std::vector{day});
    std::vector<SessionMinute> expected = minuteMemory.rows();
    expected.pop_back(); // `late`, stored after the read
    expected.push_back(late);
    EXPECT_EQ(coordinator.todayBuckets().rows(), expected);
    EXPECT_EQ(coordinator.todayBuckets().rows().size(), 32U);
    const auto& sessions = coordinator.todaySessions().value();
    ASSERT_EQ(sessions.size(), 3U);
    EXPECT_EQ(sessions[0].id, evening.id);
    EXPECT_EQ(sessions[2].id, switched.id);
    EXPECT_EQ(coordinator.todayMediaSessions().value().size(), 1U);
    EXPECT_EQ(derivations, 1);
    EXPECT_EQ(days.saveCount(day.start), 1U);
    EXPECT_EQ(coordinator.todayMinutes().value().at(9 * 60 + 59).mode, Mode::typing);
}

TEST_F(DerivationCoordinatorTest, ALoadThatLostToAnEarlierOneIsDropped) {
    auto& coordinator = launch(plus(day.start, 10));
    coordinator.loadToday();
    coordinator.loadToday();
    const auto parked = Rows::typing(session, plus(day.start, 9, 58));
    coordinator.record(parked);
    settle();
    EXPECT_EQ(coordinator.todayBuckets().rows(), std::vector{parked});
    EXPECT_EQ(derivations, 1);
}

TEST_F(DerivationCoordinatorTest, SettingsChangesDeriveOnceAfterTheLastAndRepeatsNotAtAll) {
    auto& coordinator = launch(plus(day.start, 10));
    coordinator.record(Rows::typing(session, plus(day.start, 9, 30)));
    settle();
    ASSERT_EQ(derivations, 1);

    for (const int idle : {5, 6, 7}) {
        settings.setIdleMinutes(idle);
        mainQueue.advance(Seconds(0.5));
    }
    mainQueue.advance(Seconds(0.49));
    settle();
    EXPECT_EQ(derivations, 1);
    mainQueue.advance(Seconds(0.01));
    settle();
    EXPECT_EQ(derivations, 2);

    settings.setSettings(settings.settings().value());
    mainQueue.advance(Seconds(5));
    settle();
    EXPECT_EQ(derivations, 2);
}

TEST_F(DerivationCoordinatorTest, TheFirstMinuteAfterMidnightEndsTheDayOnceWithItsOwnRows) {
    auto& coordinator = launch(plus(day.end, 0, -3));
    recordEvent(session);
    mainQueue.runPending();
    std::vector<SessionMinute> evening;
    for (const int minute : {-3, -2}) {
        evening.push_back(Rows::typing(session, plus(day.end, 0, minute)));
        coordinator.record(evening.back());
    }
    settle();
    days.forget();

    // A clock change the timers do not see: the minute itself finds the new day.
    clock.set(plus(day.end, 0, 1));
    const auto first = Rows::typing(session, day.end);
    coordinator.record(first);
    settle();

    const DateInterval tuesday = dayOf(day.end);
    EXPECT_EQ(coordinator.today(), tuesday);
    // The ended day once, then the new day with its minute.
    const auto saves = days.saves();
    ASSERT_EQ(saves.size(), 2U);
    EXPECT_EQ(saves[0].day, day.start);
    EXPECT_EQ(saves[0].minutes,
              coordinator.history()->derive(day, DayRows{{session}, evening}, plus(day.end, 0, 1)));
    EXPECT_EQ(saves[0].minutes.size(), 1440U);
    EXPECT_EQ(saves[1].day, tuesday.start);
    EXPECT_EQ(saves[1].minutes, coordinator.todayMinutes().value());
    EXPECT_EQ(coordinator.todayBuckets().rows(), std::vector{first});
    ASSERT_EQ(coordinator.todayMinutes().value().size(), 1U);
    // The session began the evening before and still has its application.
    EXPECT_EQ(coordinator.todayMinutes().value()[0].focusedApp, editor);
    EXPECT_EQ(coordinator.todayMinutes().value()[0].purpose, Purpose::build);
    EXPECT_EQ(coordinator.todaySessions().value().size(), 1U);
}

TEST_F(DerivationCoordinatorTest, TheDaysLastMinuteRecordedAfterMidnightReachesTheEndedDay) {
    auto& coordinator = launch(plus(day.end, 0, -2));
    recordEvent(session);
    mainQueue.runPending();
    coordinator.record(Rows::typing(session, plus(day.end, 0, -2)));
    settle();

    mainQueue.advance(Seconds(120)); // the midnight timer ends the day
    settle();
    EXPECT_EQ(coordinator.today(), dayOf(day.end));
    ASSERT_EQ(dayMemory.minutes(day.start).size(), 1440U);
    EXPECT_NE(dayMemory.minutes(day.start).back().mode, Mode::typing);

    mainQueue.advance(Seconds(1));
    const auto last = Rows::typing(session, plus(day.end, 0, -1));
    coordinator.record(last);
    settle();
    EXPECT_EQ(storedMinutes().back(), last);
    EXPECT_TRUE(coordinator.todayBuckets().rows().empty());
    const auto ended = dayMemory.minutes(day.start);
    ASSERT_EQ(ended.size(), 1440U);
    EXPECT_EQ(ended[1438].mode, Mode::typing);
    EXPECT_EQ(ended[1439].mode, Mode::typing);
    EXPECT_EQ(days.saveCount(day.start), 3U); // the first minute, midnight, the late minute
}

TEST_F(DerivationCoordinatorTest, AReloadForgetsTheEndedDaysRowsSoALateMinuteSavesNothing) {
    // A reload follows a purge: rows kept in memory may still name what was purged.
    auto& coordinator = launch(plus(day.end, 0, -2));
    recordEvent(session);
    mainQueue.runPending();
    coordinator.record(Rows::typing(session, plus(day.end, 0, -2)));
    mainQueue.advance(Seconds(121)); // past midnight
    settle();
    const auto saves = days.saveCount(day.start);

    coordinator.loadToday();
    const auto late = Rows::typing(session, plus(day.end, 0, -1));
    coordinator.record(late);
    settle();
    EXPECT_EQ(storedMinutes().back(), late);
    EXPECT_EQ(days.saveCount(day.start), saves);
}

TEST_F(DerivationCoordinatorTest, AnEndedDaysEventArrivingAfterMidnightStillStartsTodaysSession) {
    auto& coordinator = launch(plus(day.end, 0, -2));
    mainQueue.advance(Seconds(120)); // the midnight timer ends the day
    const DateInterval tuesday = dayOf(day.end);
    ASSERT_EQ(coordinator.today(), tuesday);

    // Switched to the browser just before midnight; the event reaches us after it.
    const Event late = rows_.sessionStart(plus(day.end, 0, 0, -5), "Browser");
    recordEvent(late);
    settle();
    ASSERT_EQ(coordinator.todaySessions().value().size(), 1U);
    EXPECT_EQ(coordinator.todaySessions().value().front().id, late.id);

    mainQueue.advance(Seconds(61));
    coordinator.record(Rows::typing(late, day.end));
    settle();
    ASSERT_EQ(coordinator.todayMinutes().value().size(), 1U);
    EXPECT_EQ(coordinator.todayMinutes().value()[0].focusedApp, "Browser");
}

TEST_F(DerivationCoordinatorTest, AMidnightDuringALoadDropsItAndLeavesTheEndedDayToTheLogs) {
    // An earlier run's file of the day, written at 22:00.
    eventMemory.append(session);
    const auto morning = Rows::typing(session, plus(day.start, 9));
    minuteMemory.append(morning);
    auto& coordinator = launch(plus(day.end, 0, 0, -30));
    dayMemory.save(
        coordinator.history()->derive(day, DayRows{{session}, {morning}}, plus(day.start, 22)),
        day.start);
    coordinator.loadToday();
    const auto parked = Rows::typing(session, plus(day.end, 0, -1));
    coordinator.record(parked);

    mainQueue.advance(Seconds(30)); // midnight
    const DateInterval tuesday = dayOf(day.end);
    EXPECT_EQ(coordinator.today(), tuesday);
    // The new day is loaded (the previous day's events included) before it is derived.
    const auto first = Rows::typing(session, day.end);
    coordinator.record(first);
    settle();
    EXPECT_EQ(coordinator.todayBuckets().rows(), std::vector{first});
    EXPECT_EQ(coordinator.todaySessions().value().size(), 1U); // from the day before
    EXPECT_EQ(derivations, 1);
    // Not derived from the parked rows, and no longer current: the logs decide.
    EXPECT_EQ(days.saveCount(day.start), 1U);
    EXPECT_TRUE(dayMemory.minutes(day.start).empty());

    const auto ended = coordinator.minutes(plus(day.start, 12));
    ASSERT_EQ(ended.size(), 1440U);
    EXPECT_EQ(ended[9 * 60].mode, Mode::typing);
    EXPECT_EQ(ended[1439].mode, Mode::typing); // the parked minute, from the log
    EXPECT_EQ(dayMemory.minutes(day.start), ended);
}

TEST_F(DerivationCoordinatorTest, MinutesOfTodayAreThePublishedOnesOtherDaysComeFromHistory) {
    auto& coordinator = launch(plus(day.start, 10));
    coordinator.record(Rows::typing(session, plus(day.start, 9, 30)));
    settle();
    const auto reads = days.readCount();
    EXPECT_EQ(coordinator.minutes(plus(day.start, 23)), coordinator.todayMinutes().value());
    EXPECT_EQ(days.readCount(), reads);
    EXPECT_TRUE(eventLog.reads().empty());

    // Sunday has no row: derived, absent all day, and left without a file.
    const DateInterval sunday = dayOf(day.start - std::chrono::hours(12));
    EXPECT_EQ(coordinator.minutes(sunday.start).size(), 1440U);
    EXPECT_EQ(days.saveCount(sunday.start), 0U);
}

TEST_F(DerivationCoordinatorTest, RollsOverAtEachMidnightWithoutWaitingForTheCheck) {
    const struct {
        const char* name;
        Date midnight;
    } cases[] = {
        {"an ordinary day", midnight(2024, 6, 4)},
        {"the 23-hour day", midnight(2024, 4, 1)},
        {"the 25-hour day", midnight(2024, 10, 28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Half a minute off the checks, so only the midnight timer can be on time.
        const Date launchedAt = plus(c.midnight, -20, 0, -30);
        auto& coordinator = launch(launchedAt);
        const Date start = coordinator.today().start;
        mainQueue.advance(c.midnight - launchedAt - std::chrono::seconds(1));
        EXPECT_EQ(coordinator.today().start, start);
        mainQueue.advance(Seconds(1));
        EXPECT_EQ(coordinator.today(), dayOf(c.midnight));
        // Armed again for the next midnight.
        mainQueue.advance(coordinator.today().duration());
        EXPECT_EQ(coordinator.today(), dayOf(plus(c.midnight, 36)));
        launched.reset();
    }
}

TEST_F(DerivationCoordinatorTest, ResumingFindsADayChangeTheTimersMissedAndRearmsMidnight) {
    // Timers count elapsed time, which stops while the system sleeps.
    auto& coordinator = launch(plus(day.start, 22, 0, 30));
    clock.set(plus(day.start, 23, 0, 30)); // an hour asleep
    coordinator.dayMayHaveChanged();
    EXPECT_EQ(coordinator.today(), day);
    mainQueue.advance(Seconds(59 * 60 + 29));
    EXPECT_EQ(coordinator.today(), day);
    mainQueue.advance(Seconds(1)); // midnight on the wall clock, not an hour later
    settle();
    const DateInterval tuesday = dayOf(day.end);
    EXPECT_EQ(coordinator.today(), tuesday);

    clock.set(plus(tuesday.end, 24 + 7)); // asleep until Thursday morning
    mainQueue.runPending();
    EXPECT_EQ(coordinator.today(), tuesday);
    coordinator.dayMayHaveChanged();
    settle();
    const DateInterval thursday = dayOf(plus(tuesday.end, 24 + 7));
    EXPECT_EQ(coordinator.today(), thursday);
    EXPECT_EQ(days.saveCount(tuesday.start), 2U); // begun at its midnight, ended on resume
    mainQueue.advance(Seconds(17 * 3600));
    EXPECT_EQ(coordinator.today(), dayOf(thursday.end));
}

TEST_F(DerivationCoordinatorTest, AClockSetBackPastMidnightReloadsTheDayItReturnsTo) {
    auto& coordinator = launch(plus(day.end, 0, -3));
    recordEvent(session);
    coordinator.loadToday();
    settle();
    for (const int minute : {-3, -2}) {
        coordinator.record(Rows::typing(session, plus(day.end, 0, minute)));
    }
    mainQueue.advance(Seconds(180)); // the midnight timer ends the day
    coordinator.record(Rows::typing(session, plus(day.end, 0, -1))); // the day's last minute
    const DateInterval tuesday = dayOf(day.end);
    std::vector<SessionMinute> early;
    for (const int minute : {0, 1}) {
        mainQueue.advance(Seconds(60));
        early.push_back(Rows::typing(session, plus(tuesday.start, 0, minute)));
        coordinator.record(early.back());
    }
    settle();

    // Back to 23:55 on Monday: Monday comes back from the logs, not from nothing.
    clock.set(plus(day.end, 0, -5));
    coordinator.dayMayHaveChanged();
    settle();
    EXPECT_EQ(coordinator.today(), day);
    EXPECT_EQ(coordinator.todayBuckets().rows().size(), 3U);
    for (const auto& stored : {dayMemory.minutes(day.start), coordinator.todayMinutes().value()}) {
        ASSERT_EQ(stored.size(), 1440U);
        EXPECT_EQ(stored[1437].mode, Mode::typing);
        EXPECT_EQ(stored[1439].mode, Mode::typing);
    }

    // Midnight again: Tuesday already has rows in the logs, so it is loaded, not begun empty.
    mainQueue.advance(Seconds(300));
    settle();
    EXPECT_EQ(coordinator.today(), tuesday);
    EXPECT_EQ(coordinator.todayBuckets().rows(), early);
    const auto monday = dayMemory.minutes(day.start);
    ASSERT_EQ(monday.size(), 1440U);
    EXPECT_EQ(monday[1437].mode, Mode::typing);
    EXPECT_EQ(dayMemory.minutes(tuesday.start).front().mode, Mode::typing);
}

TEST_F(DerivationCoordinatorTest, AJumpOfSeveralDaysEndsTheDayAndLoadsTheNewOne) {
    auto& coordinator = launch(plus(day.start, 22));
    recordEvent(session);
    coordinator.loadToday();
    settle();
    coordinator.record(Rows::typing(session, plus(day.start, 21, 59)));
    // Rows an earlier run stored for Thursday morning, while the clock was ahead.
    const DateInterval thursday = dayOf(plus(day.end, 48 + 8));
    const Event thursdaySession = rows_.sessionStart(plus(thursday.start, 7));
    eventMemory.append(thursdaySession);
    const auto thursdayMinute = Rows::typing(thursdaySession, plus(thursday.start, 7));
    minuteMemory.append(thursdayMinute);

    clock.set(plus(thursday.start, 8));
    coordinator.dayMayHaveChanged();
    settle();
    EXPECT_EQ(coordinator.today(), thursday);
    EXPECT_EQ(coordinator.todayBuckets().rows(), std::vector{thursdayMinute});
    EXPECT_EQ(coordinator.todayMinutes().value().at(7 * 60).mode, Mode::typing);
    // The ended day is whole and keeps its minute.
    const auto monday = dayMemory.minutes(day.start);
    ASSERT_EQ(monday.size(), 1440U);
    EXPECT_EQ(monday[21 * 60 + 59].mode, Mode::typing);
}

TEST_F(DerivationCoordinatorTest, DaysFollowAZoneChangeWhileRunning) {
    auto& coordinator = launch(plus(day.start, 21));
    recordEvent(session);
    coordinator.loadToday();
    settle();
    for (int i = 0; i < 30; ++i) {
        coordinator.record(Rows::typing(session, plus(day.start, 20, i)));
    }

    // 21:00 in Berlin is 15:00 in New York: still Monday there, but another stretch of time.
    userCalendar = Calendar("America/New_York");
    mainQueue.advance(Seconds(60)); // the next check
    settle();
    const DateInterval newYorkMonday = DayBoundaries::day(clock.now(), userCalendar);
    ASSERT_NE(newYorkMonday, day);
    EXPECT_EQ(coordinator.today(), newYorkMonday);
    EXPECT_EQ(coordinator.history()->calendar(), userCalendar);
    EXPECT_EQ(coordinator.todayBuckets().rows().size(), 30U); // from the logs
    ASSERT_EQ(coordinator.todayMinutes().value().size(), 15U * 60 + 1);
    EXPECT_EQ(coordinator.todayMinutes().value().front().minuteStart, newYorkMonday.start);
    EXPECT_EQ(coordinator.todayMinutes().value().at(14 * 60).mode, Mode::typing);

    // Midnight comes at New York's midnight.
    mainQueue.advance(newYorkMonday.end - clock.now() - std::chrono::seconds(1));
    EXPECT_EQ(coordinator.today(), newYorkMonday);
    mainQueue.advance(Seconds(1));
    EXPECT_EQ(coordinator.today(), DayBoundaries::day(newYorkMonday.end, userCalendar));
}

TEST_F(DerivationCoordinatorTest, WorkLeftBehindByAGoneCoordinatorDoesNothing) {
    auto& coordinator = launch(plus(day.start, 10));
    coordinator.loadToday();
    recordEvent(session);
    std::thread collector(
        [&] { coordinator.record(Rows::typing(session, plus(day.start, 9, 59))); });
    collector.join();
    launched.reset();

    background.runAll();
    mainQueue.advance(Seconds(3600 * 24));
    EXPECT_TRUE(days.saves().empty());
    EXPECT_TRUE(storedMinutes().empty());
    recordEvent(session); // no subscriber left
    settings.setIdleMinutes(9);
    mainQueue.advance(Seconds(2));
    EXPECT_TRUE(days.saves().empty());
}

} // namespace
} // namespace larkvale
