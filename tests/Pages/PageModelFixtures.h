#pragma once

// Derived minutes and a rig for the trends and stats page models: a real day derivation over
// in-memory stores, today's minutes as the coordinator publishes them, virtual time, and
// background reads that wait until the test runs them.

#include "Algorithm/AlgorithmVersion.h"
#include "Algorithm/DayBoundaries.h"
#include "Core/AppSettings.h"
#include "Core/DerivedMinute.h"
#include "Core/Testing/InMemoryDerivedMinuteStore.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Core/Testing/InMemoryPurposeOverrideStore.h"
#include "Core/Testing/InMemorySessionMinuteStore.h"
#include "Pages/PastDays.h"
#include "Pages/Support/DayDerivation.h"
#include "PagesFixtures.h"
#include "Platform/Published.h"
#include "Platform/PublishedList.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/QueuedBackgroundTasks.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace larkvale::page_models {

using pages_fixtures::at;
using pages_fixtures::newYork;

/// What a fixture minute differs in from a typing minute for "build" in the editor.
struct MinutePlan {
    Mode mode = Mode::typing;
    Purpose purpose = Purpose::build;
    double intensity = 0.5;
    std::optional<std::string> app = "Editor";
    double lockedIn = 0;
    double productivity = 0;
    std::optional<double> chaos{};
};

inline DerivedMinute minute(Date start, const MinutePlan& plan = {}) {
    return DerivedMinute(
        start, plan.mode, plan.intensity, plan.purpose, plan.app, 0, MinuteSignals::none,
        MinuteMeters{plan.lockedIn, plan.productivity, 0, plan.chaos}, AlgorithmVersion::current);
}

/// `count` consecutive minutes from `start`, all of one plan.
inline std::vector<DerivedMinute> minutes(Date start, int count, const MinutePlan& plan = {}) {
    std::vector<DerivedMinute> made;
    for (int i = 0; i < count; ++i) {
        made.push_back(minute(start + std::chrono::minutes(i), plan));
    }
    return made;
}

inline DateInterval dayOf(Date date) {
    return DayBoundaries::day(date, newYork());
}

/// Wednesday 12 March 2025, 15:00 in New York (the week runs from Sunday): 30 minutes of
/// work today, 60 on Monday and 90 on Tuesday, quiet days stored from 1 February on.
class PageModelRig {
public:
    PageModelRig() {
        today.assign(minutes(at(2025, 3, 12, 9), 30));
        storeQuietDays(at(2025, 2, 1), at(2025, 3, 12));
        storeDay(at(2025, 3, 10), minutes(at(2025, 3, 10, 9), 60));
        storeDay(at(2025, 3, 11), minutes(at(2025, 3, 11, 9), 90));
    }

    /// A day file stored for the day containing `date`: the reader takes it as it is.
    void storeDay(Date date, const std::vector<DerivedMinute>& dayMinutes) {
        dayFiles.save(dayMinutes, dayOf(date).start);
    }

    /// A stored day of one absent minute for every day from `from` up to `to`, so that
    /// reading them is quick: days without a file are derived from the logs, minute by
    /// minute.
    void storeQuietDays(Date from, Date to) {
        for (Date day = from; day < to; day = *newYork().adding(CalendarUnit::day, 1, day)) {
            storeDay(day, minutes(day, 1, {.mode = Mode::absent}));
        }
    }

    DerivedDaySource source() {
        return {today, history, [this](std::span<const DateInterval> days, Date now) {
                    reads.emplace_back(days.begin(), days.end());
                    return history->minutesForDays(days, now);
                }};
    }

    PageServices services() { return {mainQueue, background, clock}; }

    void setSettings(AppSettings value) { settings.set(std::move(value)); }

    /// Delivers what was posted, without running background reads.
    void deliver() { mainQueue.runPending(); }

    /// Runs every background read and what it hands back, until nothing is left.
    void settle() {
        do {
            mainQueue.runPending();
        } while (background.runNext());
        mainQueue.runPending();
    }

    /// The days each read asked for, by their starts.
    std::vector<std::vector<Date>> readDays() const {
        std::vector<std::vector<Date>> made;
        for (const auto& read : reads) {
            made.emplace_back();
            for (const DateInterval& day : read) {
                made.back().push_back(day.start);
            }
        }
        return made;
    }

    ManualClock clock{at(2025, 3, 12, 15)};
    ManualMainQueue mainQueue{clock};
    QueuedBackgroundTasks background;
    InMemoryEventStore eventLog;
    InMemorySessionMinuteStore minuteLog;
    InMemoryDerivedMinuteStore dayFiles{newYork()};
    InMemoryPurposeOverrideStore overrides;
    Publisher<AppSettings> settings;
    std::shared_ptr<DayDerivation> history = std::make_shared<DayDerivation>(
        eventLog, minuteLog, dayFiles, overrides, [] { return AppSettings(); }, newYork());
    ListPublisher<DerivedMinute> today;
    std::vector<std::vector<DateInterval>> reads;
};

} // namespace larkvale::page_models
