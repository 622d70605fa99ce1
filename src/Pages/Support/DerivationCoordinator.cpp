#include "Pages/Support/DerivationCoordinator.h"

#include "Algorithm/DayBoundaries.h"
#include "Algorithm/DerivationInput.h"
#include "Algorithm/IncrementalDerivation.h"
#include "Algorithm/MeterCalculator.h"
#include "Core/IncrementalSessionLedger.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <set>
#include <span>
#include <utility>

namespace larkvale {

struct DerivationCoordinator::TodayInput {
    std::uint64_t generation = 0;
    // False while a derivation runs: one that failed half-way may have changed what it kept
    // without publishing it, so the next starts afresh.
    bool whole = true;
    // Its rows are a derivation's snapshot of the main thread's and its sessions the
    // ledger's, let go when it is done.
    DerivationInput input{{}, {}, {}, {}, {}, {}, 0};
    // How many of today's rows the last derivation read.
    std::size_t eventsRead = 0;
    std::size_t minutesRead = 0;
    IncrementalSessionLedger sessions;
    IncrementalDerivation derivation;
    // What the derivation was last given that still stands: the rows only grow, and the
    // sessions before the first one the ledger changed since.
    IncrementalDerivation::Unchanged sinceDerived;

    // Whether rows of this generation and day, as many as these, carry on from what it holds.
    bool continues(std::uint64_t rowsGeneration, const DateInterval& day, std::size_t events,
                   std::size_t minutes) const {
        return whole && generation == rowsGeneration && input.day == day && eventsRead <= events &&
               minutesRead <= minutes;
    }
};

namespace {

// The sessions from `from` on, to publish.
template <class Session>
std::vector<Session> tailFrom(const std::vector<Session>& sessions, std::size_t from) {
    return {sessions.begin() + static_cast<std::ptrdiff_t>(std::min(from, sessions.size())),
            sessions.end()};
}

} // namespace

DerivationCoordinator::DerivationCoordinator(
    EventStore& eventStore, SessionMinuteStore& minuteStore, DerivedMinuteStore& derivedStore,
    SettingsController& settings, PurposeOverrideStore& purposeOverrides,
    const Signal<const Event&>& eventPublisher, Calendar calendar, Services services)
    : history_(std::make_shared<DayDerivation>(eventStore, minuteStore, derivedStore,
                                               purposeOverrides, settings.settingsProvider(),
                                               std::move(calendar))),
      todayInput_(std::make_shared<TodayInput>()), mainQueue_(services.mainQueue),
      backgroundTasks_(services.backgroundTasks), clock_(services.clock),
      userCalendar_(std::move(services.userCalendar)), latestSeen_(clock_.now()) {
    today_ = DayBoundaries::day(latestSeen_, history_->calendar());

    // Always a later turn of the main queue, in publication order: the recorder publishes
    // in the middle of its own work.
    subscriptions_.add(eventPublisher.connect([this](const Event& event) {
        mainQueue_.post(lifetime_.guard([this, event] { noteEvent(event); }));
    }));
    subscriptions_.add(settings.settings().changed.connect(
        [this](const AppSettings& value) { settingsChanged(value); }));
    dayChangeCheck_ = mainQueue_.scheduleRepeating(dayChangeCheckInterval, Seconds{0},
                                                   [this] { dayMayHaveChanged(); });
    armMidnightTimer();
}

DerivationCoordinator::~DerivationCoordinator() = default;

// The minutes since the last run stopped are absent only because nothing was recording
// them: before this run has a minute of its own, the dials show the latest minute with
// rows, when it is recent enough to still be the day's state.
Meters DerivationCoordinator::launchMeters(std::span<const DerivedMinute> minutes, Date now) {
    std::size_t end = minutes.size();
    while (end > 0) {
        const DerivedMinute& last = minutes[end - 1];
        const bool skipped = last.minuteStart >= now || (last.mode == Mode::absent &&
                                                         last.minuteStart >= now - launchCarryOver);
        if (!skipped) {
            break;
        }
        --end;
    }
    const auto shown = minutes.first(end);
    return !shown.empty() && shown.back().mode != Mode::absent
               ? MeterCalculator::meters(shown, now)
               : MeterCalculator::meters(minutes, now);
}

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
        hasOwnMinute_ = true;
        todayMinuteRows_.push_back(minute);
        todayBucketsChanged_.emit(ListChange::appended(todayMinuteRows_.size() - 1, 1));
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
        requestToday(TodayWork::sessions);
    }
}

template <class Row>
bool DerivationCoordinator::takesIn(const Row& row, Date date, std::vector<Row> DayRows::*list) {
    rolloverIfNeeded();
    noteSeen(date);
    if (!today_.contains(date)) {
        if (endedDay_ && endedDay_->day.contains(date)) {
            (endedDay_->rows.*list).push_back(row);
            storeDay(endedDay_->day, endedDay_->rows, derivationInstant());
        }
        return false;
    }
    if (isLoadingToday_) {
        (rowsSinceLoadStarted_.*list).push_back(row);
        return false;
    }
    return true;
}

void DerivationCoordinator::setTodayRows(std::vector<Event> events,
                                         std::vector<SessionMinute> minutes) {
    // Derivations hold rows up to where they last read; replaced rows start them afresh.
    ++todayGeneration_;
    todayEvents_.assign(std::move(events));
    todayMinuteRows_.assign(std::move(minutes));
    todayBucketsChanged_.emit(ListChange::reset());
}

void DerivationCoordinator::deriveToday() {
    requestToday(TodayWork::minutes);
}

void DerivationCoordinator::requestToday(TodayWork work) {
    if (isLoadingToday_) {
        return; // the load's completion derives
    }
    todayWork_ = std::max(todayWork_, work);
    runNextDerivation();
}

void DerivationCoordinator::storeDay(const DateInterval& day, std::optional<DayRows> rows,
                                     Date upTo) {
    // Rows of the same day queued behind each other: the later ones hold the earlier.
    if (!dayJobs_.empty() && dayJobs_.back().day == day) {
        dayJobs_.back() = {day, std::move(rows), upTo};
    } else {
        dayJobs_.push_back({day, std::move(rows), upTo});
    }
    runNextDerivation();
}

void DerivationCoordinator::runNextDerivation() {
    // One derivation at a time, in the order asked for: day files are written in that order,
    // and a result never overtakes one derived from fewer rows.
    if (isDeriving_) {
        return;
    }
    if (!dayJobs_.empty()) {
        isDeriving_ = true;
        runInBackground(
            backgroundTasks_, mainQueue_,
            [history = history_, job = std::move(dayJobs_.front())]() mutable {
                auto minutes = job.rows ? history->derive(job.day, std::move(*job.rows), job.upTo)
                                        : std::vector<DerivedMinute>{};
                history->derivedStore().save(minutes, job.day.start);
            },
            lifetime_.guard([this](BackgroundResult<void>) {
                isDeriving_ = false;
                runNextDerivation();
            }));
        dayJobs_.pop_front();
        return;
    }
    if (todayWork_ == TodayWork::none || isLoadingToday_) {
        return;
    }
    const TodayWork work = std::exchange(todayWork_, TodayWork::none);
    auto events = todayEvents_.snapshot();
    auto minuteRows = todayMinuteRows_.snapshot();
    // Events alone end a session or two: a few rows taken into the kept sessions, cheaper done
    // here than by waking a thread for it. Anything that takes all of today's rows again
    // (a new day, a load) goes to the background like minutes do.
    if (work == TodayWork::sessions &&
        todayInput_->continues(todayGeneration_, today_, events.size(), minuteRows.size())) {
        publish(deriveHeld(*todayInput_, *history_, work, today_, todayGeneration_,
                           std::move(events), std::move(minuteRows), derivationInstant(),
                           clock_.now(), !hasOwnMinute_));
        return;
    }
    isDeriving_ = true;
    runInBackground(
        backgroundTasks_, mainQueue_,
        [history = history_, held = todayInput_, work, day = today_, generation = todayGeneration_,
         events = std::move(events), minuteRows = std::move(minuteRows), upTo = derivationInstant(),
         now = clock_.now(), launched = !hasOwnMinute_]() mutable {
            return deriveHeld(*held, *history, work, day, generation, std::move(events),
                              std::move(minuteRows), upTo, now, launched);
        },
        lifetime_.guard(
            [this, generation = todayGeneration_](BackgroundResult<TodayResult> result) {
                isDeriving_ = false;
                // Derived for a day or from rows that have since been replaced: not shown.
                if (result.hasValue() && generation == todayGeneration_) {
                    publish(std::move(result.value()));
                }
                runNextDerivation();
            }));
}

DerivationCoordinator::TodayResult DerivationCoordinator::deriveHeld(
    TodayInput& held, DayDerivation& history, TodayWork work, const DateInterval& day,
    std::uint64_t generation, SharedRows<Event>::Snapshot events,
    SharedRows<SessionMinute>::Snapshot minuteRows, Date upTo, Date now, bool launched) {
    DerivationInput& input = held.input;
    // Today's rows only grow until they are replaced (a new day, a load).
    if (!held.continues(generation, day, events.size(), minuteRows.size())) {
        held = TodayInput{};
        held.generation = generation;
        input.day = day;
    }
    held.whole = false;
    held.eventsRead = events.size();
    held.minutesRead = minuteRows.size();
    input.events = std::move(events);
    input.minutes = std::move(minuteRows);
    TodayResult result;
    held.sessions.update(input.events, input.minutes);
    // What was published last is what the last derivation kept: only what may have
    // changed since goes back.
    result.sessionsFrom = held.sessions.focusChangedFrom();
    result.sessions = tailFrom(held.sessions.focusSessions(), result.sessionsFrom);
    result.mediaSessionsFrom = held.sessions.mediaChangedFrom();
    result.mediaSessions = tailFrom(held.sessions.mediaSessions(), result.mediaSessionsFrom);
    // Read where the ledger keeps them, which stays as it is until the next update.
    input.sessions = RowBlocks<FocusSession>::borrowing(held.sessions.focusSessions());
    input.mediaSessions = RowBlocks<MediaSession>::borrowing(held.sessions.mediaSessions());
    auto& unchanged = held.sinceDerived;
    unchanged.sessions = std::min(unchanged.sessions, result.sessionsFrom);
    unchanged.mediaSessions = std::min(unchanged.mediaSessions, result.mediaSessionsFrom);
    if (work == TodayWork::minutes) {
        history.applySettings(input);
        const auto& minutes = held.derivation.derive(input, upTo, unchanged);
        unchanged = {input.minutes.size(), input.sessions.size(), input.mediaSessions.size(),
                     input.events.size()};
        history.derivedStore().save(minutes, day.start);
        result.meters =
            launched ? launchMeters(minutes, now) : MeterCalculator::meters(minutes, now);
        result.minutesFrom = held.derivation.lastSameBefore();
        result.minutes = std::vector(
            minutes.begin() + static_cast<std::ptrdiff_t>(result.minutesFrom), minutes.end());
    }
    input.events = {};
    input.minutes = {};
    input.sessions = {};
    input.mediaSessions = {};
    held.whole = true;
    return result;
}

void DerivationCoordinator::publish(TodayResult result) {
    todaySessions_.assignFrom(result.sessionsFrom, std::move(result.sessions));
    todayMediaSessions_.assignFrom(result.mediaSessionsFrom, std::move(result.mediaSessions));
    if (result.minutes) {
        todayMinutes_.assignFrom(result.minutesFrom, std::move(*result.minutes));
        meters_.set(result.meters);
    }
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
        storeDay(today_, std::nullopt, now);
        endedDay_.reset();
    } else {
        endedDay_ = EndedDay{today_, DayRows{todayEvents_.rows(), todayMinuteRows_.rows()}};
        storeDay(endedDay_->day, endedDay_->rows, now);
        // A session or absence that runs over midnight began in these events, as a load
        // would bring them.
        const DateInterval window = history_->eventWindow(day);
        std::ranges::copy_if(endedDay_->rows.events, std::back_inserter(inherited),
                             [&](const Event& event) { return window.contains(event.date); });
    }
    isLoadingToday_ = false; // a running load's result is dropped when it arrives
    rowsSinceLoadStarted_ = {};
    ++todayGeneration_;
    today_ = day;
    setTodayRows(std::move(inherited), {});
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
        storeDay(today_, std::nullopt, now);
        endedDay_.reset();
    } else if (today_.end <= day.start) {
        // Its rows are whole and it is over: stored once more, and open to a late row.
        endedDay_ = EndedDay{today_, DayRows{todayEvents_.rows(), todayMinuteRows_.rows()}};
        storeDay(endedDay_->day, endedDay_->rows, std::max(now, latestSeen_));
    } else {
        // The clock went back, or the zone changed: the day left is as its last derivation
        // stored it, and comes from the logs when it is today again.
        endedDay_.reset();
    }
    today_ = day;
    setTodayRows({}, {});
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
    assertMainThread(mainQueue_);
    rolloverIfNeeded();
    // The logs may have been rewritten: the ended day's rows are no longer the truth.
    endedDay_.reset();
    startLoading();
}

void DerivationCoordinator::startLoading() {
    const DateInterval interval = today_;
    isLoadingToday_ = true;
    ++todayGeneration_;
    todayWork_ = TodayWork::none;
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
    // Rows an earlier run wrote with the clock ahead of ours still count as seen.
    for (const auto& event : rows.events) {
        noteSeen(event.date);
    }
    for (const auto& minute : rows.minutes) {
        noteSeen(minute.minuteStart);
    }
    setTodayRows(std::move(rows.events), std::move(rows.minutes));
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
