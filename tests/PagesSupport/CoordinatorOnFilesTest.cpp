// The coordinator over the real storage files in a temporary directory, on virtual time,
// with its background loads on real threads.

#include "FileStores.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"
#include "Storage/SettingsController.h"
#include "TestRows.h"

#include <future>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace larkvale {
namespace {

using namespace testing_rows;

// Holds the one background thread until opened, so a load is still running when the test
// wants it to be. Opens at the latest when destroyed, so the thread can always finish.
class Gate {
public:
    explicit Gate(BackgroundTasks& tasks) {
        tasks.run([opened = promise_.get_future().share()] { opened.wait(); });
    }
    ~Gate() { open(); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void open() {
        if (!isOpen_) {
            isOpen_ = true;
            promise_.set_value();
        }
    }

private:
    std::promise<void> promise_;
    bool isOpen_ = false;
};

class CoordinatorOnFilesTest : public ::testing::Test, protected FileStores {
protected:
    CoordinatorOnFilesTest() : FileStores(berlin()) { overrides.save(editorBuilds()); }

    DerivationCoordinator& launch(Date now) {
        clock.set(now);
        launched = std::make_unique<DerivationCoordinator>(
            eventLog, minuteLog, days, settings, overrides, recorderEvents, berlin(),
            DerivationCoordinator::Services{mainQueue, background, clock});
        return *launched;
    }

    // What the event recorder does with an accepted event.
    void recordEvent(const Event& event) {
        eventLog.append(event);
        recorderEvents.emit(event);
    }

    // A minute of the session, as the collector hands it over when it finishes.
    void finish(const Event& session, Date minuteStart) {
        const auto minute = Rows::typing(session, minuteStart);
        launched->record(minute);
        recorded[minuteStart].push_back(minute);
    }

    // Lets background work finish and hand back what it made, until none is left.
    void settle() {
        do {
            background.waitUntilIdle();
        } while (mainQueue.runPending() > 0);
    }

    // The rows of `day` as the logs hold them now.
    DayRows storedRows(const DateInterval& day) {
        return {eventLog.events(launched->history()->eventWindow(day)), minuteLog.minutes(day)};
    }

    Emitter<const Event&> recorderEvents;
    ManualClock clock;
    ManualMainQueue mainQueue{clock};
    SettingsController settings{settingsFile, mainQueue};
    ThreadBackgroundTasks background{1};
    Gate gate{background};
    std::unique_ptr<DerivationCoordinator> launched;
    Rows rows;
    // Minutes handed to the coordinator, by minute start.
    std::map<Date, std::vector<SessionMinute>> recorded;
    const DateInterval monday = testing_rows::monday();
    const DateInterval tuesday = dayOf(monday.end);
};

TEST_F(CoordinatorOnFilesTest, AnEveningRunsThroughMidnightAndEveryMinuteReachesItsDay) {
    // An earlier run kept the morning, and left the day file as of noon.
    const Event morning = rows.sessionStart(plus(monday.start, 8));
    eventLog.append(morning);
    for (int i = 0; i < 4 * 60; ++i) {
        const auto minute = Rows::typing(morning, plus(monday.start, 8, i));
        minuteLog.append(minute);
        recorded[minute.minuteStart].push_back(minute);
    }
    eventLog.append(rows.event(EventKind::stopped, plus(monday.start, 12)));
    dayFiles.save(DayDerivation(eventLog, minuteLog, dayFiles, overrides,
                                settings.settingsProvider(), berlin())
                      .minutes(monday, plus(monday.start, 12)),
                  monday.start);

    // Launch at 21:30: today loads while the logger starts and finishes its first minute.
    auto& coordinator = launch(plus(monday.start, 21, 30));
    coordinator.loadToday();
    recordEvent(rows.event(EventKind::started, plus(monday.start, 21, 30)));
    Event session = rows.sessionStart(plus(monday.start, 21, 30));
    recordEvent(session);
    mainQueue.advance(Seconds(60));
    finish(session, plus(monday.start, 21, 30));
    EXPECT_TRUE(coordinator.todayMinutes().value().empty()); // still loading
    gate.open();
    settle();
    // The morning from the logs, the evening's first minute once (it was in the log too).
    ASSERT_EQ(coordinator.todayBuckets().rows().size(), 4U * 60 + 1);
    EXPECT_EQ(coordinator.todayBuckets().rows().back(), recorded.rbegin()->second.back());
    EXPECT_EQ(coordinator.todaySessions().value().size(), 2U);
    EXPECT_EQ(coordinator.todayMinutes().value().at(21 * 60 + 30).mode, Mode::typing);
    std::size_t mondayDerivations = 1; // the load's

    // Minute by minute to 00:30: a focus change every 47 minutes, the screen locked from
    // 22:40 to 23:00.
    std::size_t tuesdayDerivations = 0;
    bool sawTuesdayStartEmpty = false;
    for (Date minuteStart = plus(monday.start, 21, 31); minuteStart < plus(tuesday.start, 0, 30);
         minuteStart += std::chrono::minutes(1)) {
        auto& derivations = monday.contains(minuteStart) ? mondayDerivations : tuesdayDerivations;
        const bool locked =
            plus(monday.start, 22, 40) <= minuteStart && minuteStart < plus(monday.start, 23);
        mainQueue.advance(Seconds(20));
        settle();
        const Date at = clock.now();
        if (minuteStart == plus(monday.start, 22, 40)) {
            finish(session, minuteStart);
            settle();
            recordEvent(rows.sessionEnd(session, at));
            recordEvent(rows.event(EventKind::screenLocked, at));
            ++derivations;
        } else if (minuteStart == plus(monday.start, 23)) {
            recordEvent(rows.event(EventKind::screenUnlocked, at));
            session = rows.sessionStart(at);
            recordEvent(session);
        } else if (!locked &&
                   (minuteStart - plus(monday.start, 21, 30)) % std::chrono::minutes(47) ==
                       Date::duration::zero()) {
            finish(session, minuteStart);
            settle();
            recordEvent(rows.sessionEnd(session, at));
            session = rows.sessionStart(at, "Terminal");
            recordEvent(session);
            ++derivations;
        }
        mainQueue.advance(Seconds(40));
        settle();
        if (minuteStart == plus(monday.end, 0, -1)) {
            // The midnight timer has just ended Monday: Tuesday begins empty.
            sawTuesdayStartEmpty =
                coordinator.today() == tuesday && coordinator.todayBuckets().rows().empty();
            ++mondayDerivations;  // the ended day, at midnight
            ++tuesdayDerivations; // the new day, empty
        }
        if (!locked) {
            finish(session, minuteStart);
            settle();
            ++derivations;
        }
    }

    EXPECT_TRUE(logFailures.empty());
    EXPECT_TRUE(sawTuesdayStartEmpty);
    EXPECT_EQ(coordinator.today(), tuesday);
    // The ended day's file holds every minute, the last one (finished after midnight)
    // included, exactly as the logs derive it.
    const auto ended = dayFiles.minutes(monday.start);
    ASSERT_EQ(ended.size(), 1440U);
    for (const auto& minute : ended) {
        if (minute.minuteStart != plus(monday.start, 22, 40)) { // locked 20 s into it
            EXPECT_EQ(minute.mode == Mode::typing, recorded.contains(minute.minuteStart))
                << unixSeconds(minute.minuteStart);
        }
    }
    EXPECT_EQ(ended, coordinator.history()->derive(monday, storedRows(monday), clock.now()));
    // Tuesday holds only its own minutes, and its first one still knows its application.
    std::vector<SessionMinute> tuesdayMinutes;
    for (const auto& [start, minutes] : recorded) {
        if (tuesday.contains(start)) {
            tuesdayMinutes.insert(tuesdayMinutes.end(), minutes.begin(), minutes.end());
        }
    }
    EXPECT_EQ(coordinator.todayBuckets().rows(), tuesdayMinutes);
    EXPECT_EQ(coordinator.todayMinutes().value().size(), 30U);
    EXPECT_EQ(coordinator.todayMinutes().value().front().focusedApp, "Terminal");
    EXPECT_EQ(dayFiles.minutes(tuesday.start), coordinator.todayMinutes().value());

    // Nothing derived twice: one derivation per minute taken in, one for the load, one at
    // midnight for each day and one for Monday's late minute; and Monday is not derived
    // again when the history asks for it.
    EXPECT_EQ(days.saveCount(monday.start), mondayDerivations);
    EXPECT_EQ(days.saveCount(tuesday.start), tuesdayDerivations);
    EXPECT_EQ(days.saves().size(), mondayDerivations + tuesdayDerivations);
    const DateInterval both[] = {monday, dayOf(monday.start - std::chrono::hours(12))};
    EXPECT_EQ(coordinator.history()->minutesForDays(both, clock.now())[0].shared(), ended);
    EXPECT_EQ(coordinator.minutes(plus(monday.start, 12)), ended);
    EXPECT_EQ(days.saveCount(monday.start), mondayDerivations);
}

TEST_F(CoordinatorOnFilesTest, AMidnightWhileTodayLoadsLeavesNoStaleDayBehind) {
    // An earlier run wrote Monday's file at noon; the logs hold more since.
    const Event morning = rows.sessionStart(plus(monday.start, 8));
    eventLog.append(morning);
    minuteLog.append(Rows::typing(morning, plus(monday.start, 11, 59)));
    auto& coordinator = launch(plus(monday.end, 0, 0, -30));
    dayFiles.save(coordinator.history()->derive(monday, storedRows(monday), plus(monday.start, 12)),
                  monday.start);
    minuteLog.append(Rows::typing(morning, plus(monday.start, 15)));

    coordinator.loadToday(); // held at the gate past midnight
    mainQueue.advance(Seconds(30));
    finish(morning, plus(monday.end, 0, -1));
    EXPECT_EQ(coordinator.today(), tuesday);
    mainQueue.advance(Seconds(60));
    finish(morning, tuesday.start);
    gate.open();
    settle();

    // The new day loaded afresh: its minute once, its session from the day before.
    EXPECT_EQ(coordinator.todayBuckets().rows(), recorded[tuesday.start]);
    EXPECT_EQ(coordinator.todaySessions().value().size(), 1U);
    EXPECT_EQ(coordinator.todayMinutes().value().front().focusedApp, editor);
    // Monday was never derived from half its rows; asked for, it comes from the logs whole.
    const auto ended = coordinator.minutes(plus(monday.start, 12));
    ASSERT_EQ(ended.size(), 1440U);
    EXPECT_EQ(ended[11 * 60 + 59].mode, Mode::typing);
    EXPECT_EQ(ended[15 * 60].mode, Mode::typing);
    EXPECT_EQ(ended[1439].mode, Mode::typing);
    EXPECT_EQ(dayFiles.minutes(monday.start), ended);
    EXPECT_TRUE(logFailures.empty());
}

} // namespace
} // namespace larkvale
