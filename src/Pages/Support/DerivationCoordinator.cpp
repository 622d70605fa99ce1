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

namespace {

template <class Row> void append(Published<std::vector<Row>>& list, const Row& row) {
    auto rows = list.value();
    rows.push_back(row);
    list.set(std::move(rows));
}

} // namespace

DerivationCoordinator::DerivationCoordinator(
    EventStore& eventStore, SessionMinuteStore& minuteStore, DerivedMinuteStore& derivedStore,
    SettingsController& settings, PurposeOverrideStore& purposeOverrides,
    const Signal<const Event&>& eventPublisher, Calendar calendar, Services services)
    : history_(std::make_shared<DayDerivation>(eventStore, minuteStore, derivedStore,
                                               purposeOverrides, settings.settingsProvider(),
                                               std::move(calendar))),
      mainQueue_(services.mainQueue), backgroundTasks_(services.backgroundTasks),
      clock_(services.clock), userCalendar_(std::move(services.userCalendar)),
      latestSeen_(clock_.now()) {
    today_ = DayBoundaries::day(latestSeen_, history_->calendar());

    // Always a later turn of the main queue, in publication order: the recorder publishes
    // in the middle of its own work.
    subscriptions_.add(
        eventPublisher.connect([this, alive = std::weak_ptr<bool>(alive_)](const Event& event) {
            mainQueue_.post([this, alive, event] {
                if (!alive.expired()) {
                    noteEvent(event);
                }
            });
        }));
    subscriptions_.add(settings.settings().changed.connect(
        [this](const AppSettings& value) { settingsChanged(value); }));
    dayChangeCheck_ = mainQueue_.scheduleRepeating(dayChangeCheckInterval, Seconds{0},
                                                   [this] { dayMayHaveChanged(); });
    armMidnightTimer();
}

DerivationCoordinator::~DerivationCoordinator() = default;

void DerivationCoordinator::record(const SessionMinute& minute) noexcept {
    if (mainQueue_.isMainThread()) {
        recordOnMainThread(minute);
        return;
    }
    mainQueue_.post([this, alive = std::weak_ptr<bool>(alive_), minute] {
        if (!alive.expired()) {
            recordOnMainThread(minute);
        }
    });
}

void DerivationCoordinator::recordOnMainThread(const SessionMinute& minute) {
    // Stored before anything else, whichever day it belongs to.
    history_->minuteStore().append(minute);
    if (takesIn(minute, minute.minuteStart, &DayRows::minutes)) {
        append(todayBuckets_, minute);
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
    noteSeen(date);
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
    todaySessions_.set(SessionLedger::focusSessions(todayEvents_, todayBuckets_.value(), now));
    todayMediaSessions_.set(SessionLedger::mediaSessions(todayEvents_, now));
}

void DerivationCoordinator::deriveToday() {
    if (isLoadingToday_) {
        return; // the load's completion derives
    }
    const Date upTo = derivationInstant();
    foldToday(upTo);
    auto minutes = history_->derive(today_, DayRows{todayEvents_, todayBuckets_.value()},
                                    todaySessions_.value(), todayMediaSessions_.value(), upTo);
    history_->derivedStore().save(minutes, today_.start);
    const Meters current = MeterCalculator::meters(minutes, clock_.now());
    todayMinutes_.set(std::move(minutes));
    meters_.set(current);
}

void DerivationCoordinator::deriveAndStore(const DateInterval& day, DayRows rows, Date now) {
    history_->derivedStore().save(history_->derive(day, std::move(rows), now), day.start);
}

void DerivationCoordinator::rolloverIfNeeded() {
    const Date now = clock_.now();
    const DateInterval day = DayBoundaries::day(now, history_->calendar());
    const bool seenBefore = latestSeen_ >= day.start;
    noteSeen(now);
    if (day == today_) {
        return;
    }
    if (day.start == today_.end && !seenBefore) {
        rollOver(day, now);
    } else {
        reload(day, now);
    }
}

void DerivationCoordinator::rollOver(const DateInterval& day, Date now) {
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
    todayBuckets_.set({});
    armMidnightTimer();
    deriveToday();
    if (wasLoading) {
        // Its rows were the ended day's; the new day's sessions need that day's events.
        startLoading();
    }
}

void DerivationCoordinator::reload(const DateInterval& day, Date now) {
    if (isLoadingToday_) {
        // As at a midnight during a load: the day left counts as missing.
        history_->derivedStore().save({}, today_.start);
        endedDay_.reset();
    } else if (today_.end <= day.start) {
        // Its rows are whole and it is over: stored once more, and open to a late row.
        endedDay_ = EndedDay{today_, DayRows{std::move(todayEvents_), todayBuckets_.value()}};
        deriveAndStore(endedDay_->day, endedDay_->rows, std::max(now, latestSeen_));
    } else {
        // The clock went back, or the zone changed: the day left is as its last derivation
        // stored it, and comes from the logs when it is today again.
        endedDay_.reset();
    }
    today_ = day;
    todayEvents_.clear();
    todayBuckets_.set({});
    armMidnightTimer();
    startLoading();
}

void DerivationCoordinator::followCalendar() {
    if (!userCalendar_) {
        return;
    }
    try {
        Calendar calendar = userCalendar_();
        if (calendar != history_->calendar()) {
            history_->setCalendar(std::move(calendar));
        }
    } catch (const std::exception&) {
        // A zone the system names but the zone database lacks: keep the one we have.
    }
}

void DerivationCoordinator::loadToday() {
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
        [this, alive = std::weak_ptr<bool>(alive_), interval](BackgroundResult<DayRows> result) {
            if (alive.expired()) {
                return;
            }
            // The stores never throw; a failed allocation still ends the load, keeping the
            // parked rows rather than parking every later row for good.
            finishLoadingToday(result.hasValue() ? std::move(result.value()) : DayRows{}, interval);
        });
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
    // Rows an earlier run wrote with the clock ahead of ours still count as seen.
    for (const auto& event : rows.events) {
        noteSeen(event.date);
    }
    for (const auto& minute : rows.minutes) {
        noteSeen(minute.minuteStart);
    }
    todayEvents_ = std::move(rows.events);
    todayBuckets_.set(std::move(rows.minutes));
    deriveToday();
}

std::vector<DerivedMinute> DerivationCoordinator::minutes(Date date) {
    rolloverIfNeeded();
    const DateInterval day = DayBoundaries::day(date, history_->calendar());
    if (day == today_) {
        return todayMinutes_.value();
    }
    return history_->minutes(day, clock_.now());
}

void DerivationCoordinator::dayMayHaveChanged() {
    followCalendar();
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
