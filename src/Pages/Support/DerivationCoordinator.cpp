#include "Pages/Support/DerivationCoordinator.h"

#include "Algorithm/DayBoundaries.h"
#include "Algorithm/MeterCalculator.h"
#include "Core/SessionLedger.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <set>
#include <utility>

namespace larkvale {

DerivationCoordinator::DerivationCoordinator(
    EventStore& eventStore, SessionMinuteStore& minuteStore, DerivedMinuteStore& derivedStore,
    SettingsController& settings, PurposeOverrideStore& purposeOverrides,
    const Signal<const Event&>& eventPublisher, Calendar calendar, Services services)
    : history_(std::make_shared<const DayDerivation>(eventStore, minuteStore, derivedStore,
                                                     purposeOverrides, settings.settingsProvider(),
                                                     std::move(calendar))),
      mainQueue_(services.mainQueue), backgroundTasks_(services.backgroundTasks),
      clock_(services.clock) {
    today_ = DayBoundaries::day(clock_.now(), history_->calendar());

    // Always a later turn of the main queue, in publication order: the recorder publishes
    // in the middle of its own work.
    subscriptions_.add(eventPublisher.connect([this](const Event& event) {
        mainQueue_.post(lifetime_.guard([this, event] { noteEvent(event); }));
    }));
    subscriptions_.add(settings.settings().changed.connect(
        [this](const AppSettings& value) { settingsChanged(value); }));
    dayChangeCheck_ = mainQueue_.scheduleRepeating(dayChangeCheckInterval, Seconds{0},
                                                   [this] { rolloverIfNeeded(); });
    armMidnightTimer();
}

DerivationCoordinator::~DerivationCoordinator() = default;

void DerivationCoordinator::record(const SessionMinute& minute) noexcept {
    if (mainQueue_.isMainThread()) {
        recordOnMainThread(minute);
        return;
    }
    mainQueue_.post(lifetime_.guard([this, minute] { recordOnMainThread(minute); }));
}

void DerivationCoordinator::recordOnMainThread(const SessionMinute& minute) {
    assertMainThread(mainQueue_);
    // Stored before anything else, whichever day it belongs to.
    history_->minuteStore().append(minute);
    if (takesIn(minute, minute.minuteStart, &DayRows::minutes)) {
        todayBuckets_.append(minute);
        deriveToday();
    }
}

void DerivationCoordinator::noteEvent(const Event& event) {
    // The recorder has stored it already; minutes follow at the next minute.
    const bool taken = takesIn(event, event.date, &DayRows::events);
    // An event of the ended day that arrives after midnight joins the events today
    // inherited from it, as one that arrived in time did: a session it starts runs on.
    const bool inherited = !taken && endedDay_ && endedDay_->day.contains(event.date) &&
                           history_->eventWindow(today_).contains(event.date);
    if (taken || inherited) {
        todayEvents_.push_back(event);
        foldToday(clock_.now());
    }
}

template <class Row>
bool DerivationCoordinator::takesIn(const Row& row, Date date, std::vector<Row> DayRows::*list) {
    rolloverIfNeeded();
    if (!today_.contains(date)) {
        if (endedDay_ && endedDay_->day.contains(date)) {
            (endedDay_->rows.*list).push_back(row);
            deriveAndStore(endedDay_->day, endedDay_->rows, clock_.now());
        }
        return false;
    }
    if (isLoadingToday_) {
        (rowsSinceLoadStarted_.*list).push_back(row);
        return false;
    }
    return true;
}

void DerivationCoordinator::foldToday(Date now) {
    todaySessions_.assign(SessionLedger::focusSessions(todayEvents_, todayBuckets_.value(), now));
    todayMediaSessions_.assign(SessionLedger::mediaSessions(todayEvents_, now));
}

void DerivationCoordinator::deriveToday() {
    if (isLoadingToday_) {
        return; // the load's completion derives
    }
    const Date now = clock_.now();
    foldToday(now);
    auto minutes = history_->derive(today_, DayRows{todayEvents_, todayBuckets_.value()},
                                    todaySessions_.value(), todayMediaSessions_.value(), now);
    history_->derivedStore().save(minutes, today_.start);
    const Meters current = MeterCalculator::meters(minutes, now);
    todayMinutes_.assign(std::move(minutes));
    meters_.set(current);
}

void DerivationCoordinator::deriveAndStore(const DateInterval& day, DayRows rows, Date now) {
    history_->derivedStore().save(history_->derive(day, std::move(rows), now), day.start);
}

void DerivationCoordinator::rolloverIfNeeded() {
    const Date now = clock_.now();
    const DateInterval day = DayBoundaries::day(now, history_->calendar());
    if (day == today_) {
        return;
    }
    const bool wasLoading = isLoadingToday_;
    std::vector<Event> inherited;
    if (wasLoading) {
        // This run never had the ended day's rows, so its file (if any) is an earlier run's
        // and misses what came since. Stored empty it counts as missing: whoever asks for
        // the day next derives it from the logs.
        history_->derivedStore().save({}, today_.start);
        endedDay_.reset();
    } else {
        endedDay_ = EndedDay{today_, DayRows{std::move(todayEvents_), todayBuckets_.value()}};
        deriveAndStore(endedDay_->day, endedDay_->rows, now);
        // A session or absence that runs over midnight began in these events, as a load
        // would bring them.
        const DateInterval window = history_->eventWindow(day);
        std::ranges::copy_if(endedDay_->rows.events, std::back_inserter(inherited),
                             [&](const Event& event) { return window.contains(event.date); });
    }
    isLoadingToday_ = false; // a running load's result is dropped when it arrives
    rowsSinceLoadStarted_ = {};
    today_ = day;
    todayEvents_ = std::move(inherited);
    todayBuckets_.reset({});
    armMidnightTimer();
    deriveToday();
    if (wasLoading) {
        // Its rows were the ended day's; the new day's sessions need that day's events.
        startLoading();
    }
}

void DerivationCoordinator::loadToday() {
    assertMainThread(mainQueue_);
    rolloverIfNeeded();
    // The logs may have been rewritten: the ended day's rows are no longer the truth.
    endedDay_.reset();
    startLoading();
}

void DerivationCoordinator::startLoading() {
    const DateInterval interval = today_;
    isLoadingToday_ = true;
    rowsSinceLoadStarted_ = {}; // parked by an earlier load that never finished
    runInBackground(
        backgroundTasks_, mainQueue_,
        [history = history_, interval] {
            auto events = history->eventStore().events(history->eventWindow(interval));
            return DayRows{std::move(events), history->minuteStore().minutes(interval)};
        },
        lifetime_.guard([this, interval](BackgroundResult<DayRows> result) {
            // The stores never throw; a failed allocation still ends the load, keeping the
            // parked rows rather than parking every later row for good.
            finishLoadingToday(result.hasValue() ? std::move(result.value()) : DayRows{}, interval);
        }));
}

void DerivationCoordinator::finishLoadingToday(DayRows rows, const DateInterval& interval) {
    if (!isLoadingToday_ || interval != today_) {
        return;
    }
    isLoadingToday_ = false;
    std::set<Uuid> loadedIds;
    for (const auto& event : rows.events) {
        loadedIds.insert(event.id);
    }
    for (auto& event : rowsSinceLoadStarted_.events) {
        if (!loadedIds.contains(event.id)) {
            rows.events.push_back(std::move(event));
        }
    }
    const auto loadedMinutes = static_cast<std::ptrdiff_t>(rows.minutes.size());
    for (auto& minute : rowsSinceLoadStarted_.minutes) {
        const auto loadedEnd = rows.minutes.begin() + loadedMinutes;
        if (std::find(rows.minutes.begin(), loadedEnd, minute) == loadedEnd) {
            rows.minutes.push_back(std::move(minute));
        }
    }
    rowsSinceLoadStarted_ = {};
    todayEvents_ = std::move(rows.events);
    todayBuckets_.reset(std::move(rows.minutes));
    deriveToday();
}

std::vector<DerivedMinute> DerivationCoordinator::minutes(Date date) {
    assertMainThread(mainQueue_);
    rolloverIfNeeded();
    const DateInterval day = DayBoundaries::day(date, history_->calendar());
    if (day == today_) {
        return todayMinutes_.value();
    }
    return history_->minutes(day, clock_.now());
}

void DerivationCoordinator::dayMayHaveChanged() {
    assertMainThread(mainQueue_);
    rolloverIfNeeded();
    armMidnightTimer();
}

void DerivationCoordinator::settingsChanged(const AppSettings& settings) {
    // Every assignment is published; only a value that differs from the one before counts.
    if (lastSettings_ && *lastSettings_ == settings) {
        return;
    }
    lastSettings_ = settings;
    settingsRederive_ = mainQueue_.postAfter(settingsRederiveDelay, [this] { deriveToday(); });
}

void DerivationCoordinator::armMidnightTimer() {
    // Timers run on elapsed time, which stops during sleep; resuming calls
    // dayMayHaveChanged(), which arms this again from the wall clock.
    midnight_ = mainQueue_.postAfter(today_.end - clock_.now(), [this] { dayMayHaveChanged(); });
}

} // namespace larkvale
