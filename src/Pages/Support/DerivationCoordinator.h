#pragma once

#include "Core/AppSettings.h"
#include "Core/DerivedMinute.h"
#include "Core/DerivedMinuteStore.h"
#include "Core/Event.h"
#include "Core/EventStore.h"
#include "Core/FocusSession.h"
#include "Core/MediaSession.h"
#include "Core/Meters.h"
#include "Core/PurposeOverrideStore.h"
#include "Core/SessionMinute.h"
#include "Core/SessionMinuteSink.h"
#include "Core/SessionMinuteStore.h"
#include "Pages/Support/DayDerivation.h"
#include "Pages/Support/DayRows.h"
#include "Platform/BackgroundTasks.h"
#include "Platform/Calendar.h"
#include "Platform/Clock.h"
#include "Platform/ConnectionBag.h"
#include "Platform/DateInterval.h"
#include "Platform/Lifetime.h"
#include "Platform/MainQueue.h"
#include "Platform/Published.h"
#include "Platform/PublishedList.h"
#include "Platform/SharedRows.h"
#include "Platform/Signal.h"
#include "Platform/Timer.h"
#include "Storage/SettingsController.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace larkvale {

/// Keeps today derived, written and published. Every finished session minute passes through
/// here: it is appended to the session-minute log first, then today is derived again, today's
/// day file rewritten and the results published. Accepted events keep today's sessions
/// current; a settings change derives today again; at midnight the ended day is derived and
/// stored one last time and a new, empty day begins.
///
/// Lives on the main thread; only record() may be called from any thread. The main thread
/// only stores and keeps the rows: derivations (sessions, minutes, meters, the day file) run
/// in the background one at a time, in the order asked for, and their results are published
/// when they come back. Rows that arrive while one runs share the next. A result derived for
/// a day or from rows that were replaced meanwhile is written (before anything newer) but
/// never shown. Today's rows come from the logs once, through loadToday() in the background;
/// rows that arrive meanwhile are parked and added to what the load brings.
class DerivationCoordinator final : public SessionMinuteSink {
public:
    static constexpr Seconds settingsRederiveDelay{1.0};
    static constexpr Seconds dayChangeCheckInterval{60.0};

    /// Where the coordinator's work runs, its clock, and where the user's calendar comes
    /// from: asked again at each check for a day change, so days follow a change of zone
    /// while running. Without one, the calendar given at construction stays.
    struct Services {
        MainQueue& mainQueue;
        BackgroundTasks& backgroundTasks;
        const Clock& clock;
        std::function<Calendar()> userCalendar{};
    };

    /// Reads and derives nothing. Follows `eventPublisher` (the event recorder's accepted
    /// events), the settings, a check every `dayChangeCheckInterval` and a timer at the next
    /// midnight. Everything passed in must outlive the coordinator.
    DerivationCoordinator(EventStore& eventStore, SessionMinuteStore& minuteStore,
                          DerivedMinuteStore& derivedStore, SettingsController& settings,
                          PurposeOverrideStore& purposeOverrides,
                          const Signal<const Event&>& eventPublisher, Calendar calendar,
                          Services services);
    ~DerivationCoordinator() override;

    DerivationCoordinator(const DerivationCoordinator&) = delete;
    DerivationCoordinator& operator=(const DerivationCoordinator&) = delete;

    /// Stores the minute and takes it into today's rows: before returning on the main
    /// thread, through the main queue from any other. Today is derived again in the
    /// background.
    void record(const SessionMinute& minute) noexcept override;

    /// Starts reading today's rows from the logs in the background and returns. Until they
    /// are in, today's rows are parked and nothing is derived. Called at launch, and again
    /// after the logs were rewritten (a blocklist purge).
    void loadToday();

    /// The derived minutes of the calendar day containing `date`: today's as published,
    /// another day's from its file or derived on this thread.
    std::vector<DerivedMinute> minutes(Date date);

    /// The day may have changed without the timers noticing: the system resumed from sleep,
    /// or its clock or zone was set. Takes up the user's calendar as it is now, rolls over
    /// when the day changed and re-arms the midnight timer.
    ///
    /// Only a change to the next day, which this run has not seen yet, carries on from the
    /// rows in memory. After any other change (a clock set back, a jump over days, another
    /// zone) the new day is loaded from the logs, which may hold rows of it this run never
    /// took in, and the day left is stored again only when its rows are whole and its end has
    /// passed.
    void dayMayHaveChanged();

    /// Each published list says what changed: a derivation that only adds minutes or extends
    /// the current session appends or replaces rows.
    const PublishedList<DerivedMinute>& todayMinutes() const { return todayMinutes_; }
    /// Rebuilt from today's events (and after a load or a midnight, the day before's) and
    /// today's session minutes.
    const PublishedList<FocusSession>& todaySessions() const { return todaySessions_; }
    const PublishedList<MediaSession>& todayMediaSessions() const { return todayMediaSessions_; }
    /// Today's session minutes in the order they were taken in, as they are now, to read on
    /// any thread. Kept once, in shared blocks that a snapshot does not copy.
    SharedRows<SessionMinute>::Snapshot todayBuckets() const { return todayMinuteRows_.snapshot(); }
    /// After today's session minutes changed: how (a minute taken in is appended).
    const Signal<const ListChange&>& todayBucketsChanged() const { return todayBucketsChanged_; }
    /// The dials' scores: the latest minute's. Until this run has taken in a minute of its
    /// own, the absent minutes since Larkvale last recorded (within `launchCarryOver`) are
    /// passed over, so a launch shows where the day stood rather than 0.
    const Published<Meters>& meters() const { return meters_; }
    static constexpr Seconds launchCarryOver{30 * 60};
    /// The dials' scores of `minutes` (today's, derived up to `now`) before this run has a
    /// minute of its own.
    static Meters launchMeters(std::span<const DerivedMinute> minutes, Date now);
    /// The calendar day being kept: start of day up to the next day's start.
    const DateInterval& today() const { return today_; }
    /// Past days for the page models; shared, so a background task can hold it.
    std::shared_ptr<const DayDerivation> history() const { return history_; }

private:
    // The day that ended at the last midnight, with its rows, so that a row of it arriving
    // after midnight (the day's last minute always finishes then) still reaches its file.
    struct EndedDay {
        DateInterval day;
        DayRows rows;
    };

    void recordOnMainThread(const SessionMinute& minute);
    void noteEvent(const Event& event);
    // What today's rows need since they were last derived: the sessions alone (after an
    // event), or the minutes too.
    enum class TodayWork { none, sessions, minutes };
    // One derivation of today, made in the background.
    // Each list only from the first row that may have changed since the last derivation.
    struct TodayResult {
        std::size_t sessionsFrom = 0;
        std::vector<FocusSession> sessions;
        std::size_t mediaSessionsFrom = 0;
        std::vector<MediaSession> mediaSessions;
        std::size_t minutesFrom = 0;
        std::optional<std::vector<DerivedMinute>> minutes;
        Meters meters = Meters::floor;
    };
    // A day to store: derived from `rows` up to `upTo`, or empty when there are none.
    struct DayJob {
        DateInterval day;
        std::optional<DayRows> rows;
        Date upTo;
    };

    void setTodayRows(std::vector<Event> events, std::vector<SessionMinute> minutes);
    struct TodayInput;
    // Takes today's rows into what `held` keeps, and with minutes work derives and stores
    // today's minutes; on whichever thread holds `held`. `launched`: this run has no minute
    // of its own yet (the dials take launchMeters).
    static TodayResult deriveHeld(TodayInput& held, DayDerivation& history, TodayWork work,
                                  const DateInterval& day, std::uint64_t generation,
                                  SharedRows<Event>::Snapshot events,
                                  SharedRows<SessionMinute>::Snapshot minuteRows, Date upTo,
                                  Date now, bool launched);
    void deriveToday();
    void requestToday(TodayWork work);
    void storeDay(const DateInterval& day, std::optional<DayRows> rows, Date upTo);
    void runNextDerivation();
    void publish(TodayResult result);
    void rolloverIfNeeded();
    void rollOver(const DateInterval& day, Date now);
    void reload(const DateInterval& day, Date now);
    void followCalendar();
    void noteSeen(Date date) { latestSeen_ = std::max(latestSeen_, date); }
    // The instant today is derived at: never before what this run has seen, so rows written
    // before the clock was set back keep their minutes.
    Date derivationInstant() const { return std::max(clock_.now(), latestSeen_); }
    void startLoading();
    void finishLoadingToday(DayRows rows, const DateInterval& interval);
    void settingsChanged(const AppSettings& settings);
    void armMidnightTimer();
    // After a rollover check: whether a row dated `date` goes into today now. A row of the
    // ended day goes there instead (that day is stored again); during a load it is parked.
    template <class Row> bool takesIn(const Row& row, Date date, std::vector<Row> DayRows::*list);

    ListPublisher<DerivedMinute> todayMinutes_;
    ListPublisher<FocusSession> todaySessions_;
    ListPublisher<MediaSession> todayMediaSessions_;
    Publisher<Meters> meters_{Meters::floor};
    DateInterval today_;
    const std::shared_ptr<DayDerivation> history_;
    // Today's rows and last derivation as the derivations hold them, carried from one to
    // the next (they run one at a time): each copies only the rows added since and derives
    // again only the minutes a change reaches.
    const std::shared_ptr<TodayInput> todayInput_;
    MainQueue& mainQueue_;
    BackgroundTasks& backgroundTasks_;
    const Clock& clock_;
    const std::function<Calendar()> userCalendar_;

    // Today's rows, shared in blocks with the derivations and pages that read them: a snapshot
    // held by a running derivation never makes the next minute's append copy the whole day.
    SharedRows<Event> todayEvents_;
    SharedRows<SessionMinute> todayMinuteRows_;
    Emitter<const ListChange&> todayBucketsChanged_;
    bool isLoadingToday_ = false;
    // Whether a minute recorded by this run has been taken into today.
    bool hasOwnMinute_ = false;
    DayRows rowsSinceLoadStarted_;
    std::optional<EndedDay> endedDay_;
    // Derivations run one at a time, off the main thread: the days to store first, in order,
    // then today when its rows changed.
    bool isDeriving_ = false;
    std::deque<DayJob> dayJobs_;
    TodayWork todayWork_ = TodayWork::none;
    // Raised whenever today's rows are replaced (a new day, a load): a derivation begun
    // before is no longer shown.
    std::uint64_t todayGeneration_ = 0;
    std::optional<AppSettings> lastSettings_;
    // The latest instant this run has seen: on the clock, or as a row's date.
    Date latestSeen_;

    // Work posted to the main queue and background results are guarded by it: a coordinator
    // gone meanwhile ignores them.
    Lifetime lifetime_;
    // Last, so they stop before anything they call into is destroyed.
    ConnectionBag subscriptions_;
    Timer settingsRederive_;
    Timer dayChangeCheck_;
    Timer midnight_;
};

} // namespace larkvale
