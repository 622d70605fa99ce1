#pragma once

#include "Components/Binding.h"
#include "Components/MeterDial.h"
#include "Components/TableRow.h"
#include "Components/ToastCenter.h"
#include "Core/Event.h"
#include "Core/EventStore.h"
#include "Core/Meters.h"
#include "Core/SessionMinute.h"
#include "Core/SessionMinuteStore.h"
#include "Pages/ActivityFilters.h"
#include "Pages/ActivityStream.h"
#include "Pages/LogRewrites.h"
#include "Pages/StreamRowActions.h"
#include "Pages/Subscriptions.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "Platform/BackgroundTasks.h"
#include "Platform/Clock.h"
#include "Platform/Connection.h"
#include "Platform/DateInterval.h"
#include "Platform/MainQueue.h"
#include "Platform/Published.h"
#include "Platform/PublishedList.h"
#include "Platform/Signal.h"
#include "Platform/Uuid.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/SettingsController.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

namespace larkvale {

/// The live activity stream: the event log read a page at a time from the newest end, the
/// events recorded since, the focus sessions and media stretches rebuilt from them with
/// their session minutes, written out as table rows, filtered, plus today's four meter
/// dials and the rows' actions (switch an event type or a metric off, block and purge a
/// term) with their confirmation toasts.
///
/// Main thread only. The logs are read, and purged, in the background, one piece of work at
/// a time in the order asked for; the page shows what it has meanwhile. Every event is
/// shown once: a page read while events arrive, or a reload after a purge, neither drops an
/// event recorded meanwhile nor shows one twice.
class ActivityPageModel final {
    struct Passkey {};

public:
    static constexpr std::int64_t pageSize = 100;

    /// Everything the stream is made from and acts on; all must outlive the model.
    struct Sources {
        /// The event recorder's accepted events.
        const Signal<const Event&>& recordedEvents;
        EventStore& eventStore;
        SessionMinuteStore& minuteStore;
        /// Day files a purge deletes so that their days are derived again.
        DerivedDayStore& dayFiles;
        DerivationCoordinator& coordinator;
        SettingsController& settings;
        ToastCenter& toasts;
    };

    struct Services {
        MainQueue& mainQueue;
        BackgroundTasks& backgroundTasks;
        const Clock& clock;
        /// Asked at every rebuild.
        std::function<bool()> isAccessibilityTrusted;
        /// The link of the "Title hidden" notice.
        std::function<void()> showAccessibilitySettings = [] {};
        /// Where purges are announced: this model's own, and the others' it reloads after.
        LogRewrites* logRewrites = nullptr;
    };

    /// Starts reading the newest page of events and follows the sources.
    static std::shared_ptr<ActivityPageModel> make(Sources sources, Services services);

    ActivityPageModel(Passkey, Sources sources, Services services);
    ActivityPageModel(const ActivityPageModel&) = delete;
    ActivityPageModel& operator=(const ActivityPageModel&) = delete;

    /// Today's meters: "Locked-in", "Productivity", "Deep in thought", "Chaos".
    const Published<std::vector<MeterDial::Model>>& meterDials() const { return meterDials_; }
    /// The rows that pass the filters, newest first.
    const PublishedList<TableRow>& rows() const { return rows_; }
    /// Rows before filtering.
    const Published<std::int64_t>& totalRowCount() const { return totalRowCount_; }
    /// Older events may still be in the log.
    const Published<bool>& hasMoreEvents() const { return hasMoreEvents_; }
    const Published<ActivityFilters>& filters() const { return filters_; }

    /// Rebuilds the rows when the filters differ from the current ones.
    void setFilters(ActivityFilters filters);
    void resetFilters() { setFilters(ActivityFilters::standard()); }
    /// The switch of one kind of row: on while the kind is not hidden (and once the model is
    /// gone).
    Binding<bool> kindBinding(ActivityRowKind kind);

    /// The line under the filter bar: how many rows the filters hide, if they hide any or
    /// are not the standard ones.
    std::optional<std::string> filterSummary() const;

    /// The page came on screen: rows that changed meanwhile are made at once. Until a page
    /// first appears, the rows wait as they do off screen.
    void pageDidAppear();
    /// The page left the screen (another page chosen, the window closed): until it comes
    /// back, the rows are not made again, and the sessions they are made from and the event
    /// log's paging cache are let go.
    void pageDidDisappear();

    /// Reads the next older page of events; nothing once the log's start was reached.
    void loadMore();
    /// What the "Load more" button runs; none while there is nothing more to read.
    std::function<void()> loadMoreAction();

private:
    // Work on the logs, run one at a time in the background in the order asked for. Each
    // takes its inputs from the model when it starts, so it sees what came before it.
    struct ReadPage {};
    struct Reload {};
    struct ReadMinutes {};
    struct Purge {
        std::string term;
    };
    struct ReleasePaging {};
    using Job = std::variant<ReadPage, Reload, ReadMinutes, Purge, ReleasePaging>;

    struct MinutesRead {
        std::optional<DateInterval> window;
        std::vector<SessionMinute> minutes;
    };
    struct PageRead {
        std::vector<Event> events;
        std::int64_t limit = 0;
        std::optional<MinutesRead> minutes;
    };

    void start();
    void enqueue(Job job);
    void runNextJob();
    void finishJob();
    void startJob(const ReadPage&);
    void startJob(const Reload&);
    void startJob(const ReadMinutes&);
    void startJob(const Purge& purge);
    void startJob(const ReleasePaging&);
    template <class Work, class Finish> void runInBackground(Work work, Finish finish);
    void mergePage(PageRead read);
    void applyReload(PageRead read);
    void applyMinutes(std::optional<MinutesRead> read);
    void reloadFromStore();

    void receive(const Event& event);
    void rebuildRows();
    void updateMeterDials(const Meters& meters);
    void perform(const RowActionPlan& plan);
    std::vector<RowAction> actions(const StreamRow& row);

    std::optional<Date> earliestLoadedDate() const;
    std::optional<DateInterval> wantedMinutesWindow(std::optional<Date> earliest) const;
    std::size_t loadedCount() const { return recorded_.size() + read_.size(); }
    void insertLive(Event event);

    Sources sources_;
    Services services_;
    std::weak_ptr<ActivityPageModel> self_;

    Publisher<std::vector<MeterDial::Model>> meterDials_;
    ListPublisher<TableRow> rows_;
    Publisher<std::int64_t> totalRowCount_{0};
    Publisher<bool> hasMoreEvents_{false};
    Publisher<ActivityFilters> filters_{ActivityFilters::standard()};

    // The loaded events: those recorded while the page is alive, in the order recorded (they
    // stand newest first in front), then those read from the log, newest first.
    std::vector<Event> recorded_;
    std::vector<Event> read_;
    std::unordered_set<Uuid> knownEventIdentifiers_;
    bool reachedStoreEnd_ = false;
    bool hasReadFirstPage_ = false;
    // The session minutes of the days before today that the loaded events reach into.
    std::vector<SessionMinute> storedMinutes_;
    std::optional<DateInterval> storedMinutesRange_;

    // What the stream has taken in: how many of each list of events and of today's minutes,
    // and for which day; stored minutes read since that it has not.
    std::size_t recordedTaken_ = 0;
    std::size_t readTaken_ = 0;
    std::size_t todayTaken_ = 0;
    std::optional<Date> todayStartTaken_;
    std::vector<SessionMinute> olderMinutesPending_;
    // The stream takes everything in again: the logs were read anew, or today's minutes were
    // replaced.
    bool restartsStream_ = true;
    // Told at once of each change of today's minutes, so that none is taken twice.
    Connection todayMinutesChanged_;
    // No page shows the rows until one appears: a window never opened costs no rebuilds.
    bool isOffScreen_ = true;
    bool needsRebuild_ = false;
    ActivityStream stream_;

    std::deque<Job> jobs_;
    bool isWorking_ = false;
    bool isMinutesReadQueued_ = false;
    // Reloads asked for and not yet applied, and the events recorded meanwhile: a reload's
    // read may have missed them, and they must not vanish when its result replaces the lists.
    int pendingReloads_ = 0;
    std::vector<Event> recordedDuringReload_;

    // Last, so they end before the state they deliver to.
    Subscriptions subscriptions_;
};

} // namespace larkvale
