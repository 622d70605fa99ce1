// The activity stream over real log files in a temporary directory, with the real event
// recorder, coordinator, settings controller and toast center on virtual time. Background
// work waits in a queue until the test runs it.

#include "Pages/ActivityPageModel.h"

#include "CollectionInfra/EventRecorder.h"
#include "Core/ErrorReporter.h"
#include "PagesFixtures.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualContinuousTimers.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/QueuedBackgroundTasks.h"
#include "Platform/Testing/ThreadBackgroundTasks.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/EventLogFile.h"
#include "Storage/PurposeOverridesFile.h"
#include "Storage/SessionMinuteLogFile.h"
#include "Storage/SettingsController.h"
#include "Storage/SettingsFile.h"
#include "Storage/SyncStateFile.h"
#include "Support/TemporaryDirectory.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using namespace pages_fixtures;

// A log that passes everything on to the log file it wraps; the two below watch the reads.
template <class Store, class Row> class Watched : public Store {
public:
    explicit Watched(Store& inner) : inner_(inner) {}

    void append(const Row& row) noexcept final { inner_.append(row); }
    RewriteOutcome purge(const typename Store::Predicate& matches) noexcept final {
        return inner_.purge(matches);
    }
    RewriteOutcome rewrite(const typename Store::Transform& transform) noexcept final {
        return inner_.rewrite(transform);
    }

protected:
    Store& inner_;
};

// The event log with every paged read remembered and a hook run right after a paged read
// (where a real append can slip in before the result is back).
class WatchedEventLog final : public Watched<EventStore, Event> {
public:
    using Watched::Watched;

    struct PagedRead {
        bool hasCursor;
        std::int64_t limit;
    };

    std::vector<Event> events(const std::optional<Event>& before,
                              std::int64_t limit) noexcept override {
        auto read = inner_.events(before, limit);
        pagedReads.push_back({before.has_value(), limit});
        if (afterPagedRead) {
            std::exchange(afterPagedRead, nullptr)();
        }
        return read;
    }
    std::vector<Event> events(const DateInterval& interval) noexcept override {
        return inner_.events(interval);
    }
    void releasePagingCache() noexcept override {
        ++releases;
        inner_.releasePagingCache();
    }

    std::vector<PagedRead> pagedReads;
    int releases = 0;
    std::function<void()> afterPagedRead;
};

// The minute log with the intervals read from it.
class WatchedMinuteLog final : public Watched<SessionMinuteStore, SessionMinute> {
public:
    using Watched::Watched;

    std::vector<SessionMinute> minutes(const DateInterval& interval) noexcept override {
        reads.push_back(interval);
        return inner_.minutes(interval);
    }

    std::vector<DateInterval> reads;
};

const Date today = at(2025, 6, 10);
const Date yesterday = at(2025, 6, 9);

Date plus(Date date, int hours, int minutes = 0, int seconds = 0) {
    return date + std::chrono::hours(hours) + std::chrono::minutes(minutes) +
           std::chrono::seconds(seconds);
}

// A storage directory with its logs, the recorder, the coordinator and the settings, as the
// composition root builds them, and the page model over them.
struct Rig {
    // `finish` runs, or waits for, the background work handed out so far.
    Rig(ManualClock& theClock, ManualMainQueue& theQueue, BackgroundTasks& theTasks,
        std::function<void()> finish)
        : clock(theClock), mainQueue(theQueue), background(theTasks),
          finishBackground(std::move(finish)) {}
    Rig(ManualClock& theClock, ManualMainQueue& theQueue, QueuedBackgroundTasks& theTasks)
        : Rig(theClock, theQueue, theTasks, [&theTasks] { theTasks.runAll(); }) {}

    // Events with identifiers in the order they are made.
    Event event(EventKind kind, Date date, std::optional<std::string> app = std::nullopt) {
        return Event({.id = nextId(),
                      .date = date,
                      .timezone = "America/New_York",
                      .kind = kind,
                      .app = std::move(app)});
    }
    Event sessionStart(Date date, std::string app, std::optional<std::string> title = "A window",
                       SessionStartReason reason = SessionStartReason::appSwitch) {
        return Event({.id = nextId(),
                      .date = date,
                      .timezone = "America/New_York",
                      .kind = EventKind::sessionStart,
                      .app = std::move(app),
                      .title = std::move(title),
                      .startReason = reason});
    }
    Event sessionEnd(const Event& start, Date date) {
        return Event({.id = nextId(),
                      .date = date,
                      .timezone = "America/New_York",
                      .kind = EventKind::sessionEnd,
                      .sessionIdentifier = start.id,
                      .endReason = SessionEndReason::focusChange});
    }
    static SessionMinute typing(const Event& session, Date minuteStart) {
        SessionMinute minute(session.id, minuteStart, "America/New_York", "DEVICE");
        minute.interactionSampleCount = 60;
        minute.samplesWithInput = 40;
        minute.keyPresses = 120;
        return minute;
    }

    // `count` presence events a minute apart, the last a minute before `end`, stored in the
    // log; returned newest first.
    std::vector<Event> storeSystemEvents(int count, Date end) {
        std::vector<Event> stored;
        for (int i = count; i >= 1; --i) {
            stored.push_back(event(i % 2 == 0 ? EventKind::screenLocked : EventKind::screenUnlocked,
                                   end - std::chrono::minutes(i)));
            eventFile.append(stored.back());
        }
        std::ranges::reverse(stored);
        return stored;
    }

    // `shown`: a page shows the model from the start.
    ActivityPageModel& launch(Date now, bool shown = true) {
        clock.set(now);
        coordinator = std::make_unique<DerivationCoordinator>(
            eventFile, minuteFile, dayFiles, settings, overrides, recorder.eventPublisher(),
            newYork(), DerivationCoordinator::Services{mainQueue, background, clock});
        coordinator->loadToday();
        model = ActivityPageModel::make({recorder.eventPublisher(), eventLog, minuteLog, dayFiles,
                                         *coordinator, settings, toasts},
                                        {mainQueue, background, clock, [this] { return isTrusted; },
                                         [this] { ++settingsShown; }});
        if (shown) {
            model->pageDidAppear();
        }
        return *model;
    }

    // Runs background work and what it hands back until nothing is left.
    void settle() {
        do {
            finishBackground();
        } while (mainQueue.runPending() > 0);
    }

    std::vector<std::string> rowIds() const {
        std::vector<std::string> ids;
        for (const auto& row : model->rows().value()) {
            ids.push_back(row.id);
        }
        return ids;
    }
    const TableRow* rowWithId(const Uuid& id) const {
        const auto& rows = model->rows().value();
        const auto found = std::ranges::find(rows, id.string(), &TableRow::id);
        return found == rows.end() ? nullptr : &*found;
    }

    Uuid nextId() {
        Uuid::Bytes bytes{};
        bytes[0] = 0x61;
        bytes[14] = static_cast<std::uint8_t>(made >> 8);
        bytes[15] = static_cast<std::uint8_t>(made);
        ++made;
        return Uuid(bytes);
    }

    ManualClock& clock;
    ManualMainQueue& mainQueue;
    BackgroundTasks& background;
    std::function<void()> finishBackground;
    Support::TemporaryDirectory directory;
    ErrorReporter reporter{{directory.path(), {}, "", nullptr, "1.0", "Test OS"}};
    SyncStateFile syncState{directory.path()};
    EventLogFile eventFile{directory.path(), 65536, syncState, [](auto, auto, auto) {}};
    SessionMinuteLogFile minuteFile{directory.path(), 65536, syncState, [](auto, auto, auto) {},
                                    [] { return "America/New_York"; }};
    WatchedEventLog eventLog{eventFile};
    WatchedMinuteLog minuteLog{minuteFile};
    DerivedDayStore dayFiles{directory.path(), newYork(), reporter};
    SettingsFile settingsFile{directory.path(), reporter};
    PurposeOverridesFile overrides{directory.path()};
    SettingsController settings{settingsFile, mainQueue};
    EventRecorder recorder{settings.settingsProvider(), eventLog, mainQueue};
    ManualContinuousTimers timers{mainQueue};
    ToastCenter toasts{timers};
    bool isTrusted = true;
    int settingsShown = 0;
    std::unique_ptr<DerivationCoordinator> coordinator;
    std::shared_ptr<ActivityPageModel> model;
    int made = 0;
};

std::vector<std::string> idsOf(const std::vector<Event>& events, std::size_t count) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count && i < events.size(); ++i) {
        ids.push_back(events[i].id.string());
    }
    return ids;
}

class ActivityPageModelTest : public ::testing::Test {
protected:
    ManualClock clock;
    ManualMainQueue mainQueue{clock};
    QueuedBackgroundTasks background;
    Rig rig{clock, mainQueue, background};
};

TEST_F(ActivityPageModelTest, PagesBackAHundredEventsAtATimeUntilAReadComesBackShort) {
    struct Case {
        int stored;
        // Rows after the first page and after each "Load more".
        std::vector<std::size_t> loaded;
    };
    for (const Case& c : {Case{40, {40}}, Case{100, {100, 100}}, Case{250, {100, 200, 250}}}) {
        SCOPED_TRACE(c.stored);
        Rig one(clock, mainQueue, background);
        const auto stored = one.storeSystemEvents(c.stored, plus(today, 14));
        auto& page = one.launch(plus(today, 14));
        // Nothing is offered before the first page is in.
        EXPECT_FALSE(page.hasMoreEvents().value());
        one.settle();

        for (std::size_t read = 0; read < c.loaded.size(); ++read) {
            SCOPED_TRACE(read);
            if (read > 0) {
                page.loadMoreAction()();
                one.settle();
            }
            EXPECT_EQ(one.rowIds(), idsOf(stored, c.loaded[read]));
            EXPECT_EQ(page.totalRowCount().value(), static_cast<std::int64_t>(c.loaded[read]));
            const bool more = read + 1 < c.loaded.size();
            EXPECT_EQ(page.hasMoreEvents().value(), more);
            EXPECT_EQ(static_cast<bool>(page.loadMoreAction()), more);
            // The standard filters hide none of these rows, so there is nothing to say.
            EXPECT_EQ(page.filterSummary(), std::nullopt);
        }
        // Once the end is reached, asking again reads nothing.
        page.loadMore();
        one.settle();
        EXPECT_EQ(one.eventLog.pagedReads.size(), c.loaded.size());
        for (const auto& read : one.eventLog.pagedReads) {
            EXPECT_EQ(read.limit, ActivityPageModel::pageSize);
        }
    }
}

TEST_F(ActivityPageModelTest, ABlocklistChangeReloadsAtLeastAsMuchAsWasShown) {
    const auto stored = rig.storeSystemEvents(350, plus(today, 14));
    auto& page = rig.launch(plus(today, 14));
    rig.settle();
    page.loadMore();
    page.loadMore();
    rig.settle();
    ASSERT_EQ(rig.rowIds(), idsOf(stored, 300));
    rig.eventLog.pagedReads.clear();

    rig.settings.addBlocklistTerm("Nothing is named this");
    mainQueue.runPending();
    // The page keeps what it shows while the logs are read again.
    EXPECT_EQ(rig.rowIds(), idsOf(stored, 300));
    rig.settle();

    EXPECT_EQ(rig.rowIds(), idsOf(stored, 300));
    ASSERT_EQ(rig.eventLog.pagedReads.size(), 1u);
    EXPECT_FALSE(rig.eventLog.pagedReads[0].hasCursor);
    EXPECT_EQ(rig.eventLog.pagedReads[0].limit, 300);
    EXPECT_TRUE(page.hasMoreEvents().value());
}

// An event recorded while the log is read shows once, whether the read saw it or not.
TEST_F(ActivityPageModelTest, EventsRecordedWhileTheLogIsReadShowExactlyOnce) {
    enum class When { beforeTheRead, rightAfterTheRead, afterTheResult };
    for (const bool reload : {false, true}) {
        for (const When when :
             {When::beforeTheRead, When::rightAfterTheRead, When::afterTheResult}) {
            SCOPED_TRACE(testing::Message()
                         << (reload ? "reload" : "first page") << ", " << static_cast<int>(when));
            Rig one(clock, mainQueue, background);
            const auto stored = one.storeSystemEvents(5, plus(today, 14));
            auto& page = one.launch(plus(today, 14));
            if (reload) {
                one.settle();
                one.settings.addBlocklistTerm("Nothing is named this");
                mainQueue.runPending();
            }

            const Event recorded = one.event(EventKind::displaySlept, plus(today, 14));
            const auto record = [&] { one.recorder.record(recorded); };
            if (when == When::beforeTheRead) {
                record();
            } else if (when == When::rightAfterTheRead) {
                // Appended once the read has passed, announced before its result is back.
                one.eventLog.afterPagedRead = record;
            }
            one.settle();
            if (when == When::afterTheResult) {
                record();
                one.settle();
            }

            std::vector<std::string> expected{recorded.id.string()};
            for (const auto& id : idsOf(stored, 5)) {
                expected.push_back(id);
            }
            EXPECT_EQ(one.rowIds(), expected);
            EXPECT_EQ(page.totalRowCount().value(), 6);
        }
    }
}

// The same on real threads: events recorded while pages load and reloads run, each step
// handed back whenever the threads are done with it.
TEST_F(ActivityPageModelTest, OnRealThreadsNoEventIsLostOrShownTwice) {
    ThreadBackgroundTasks threads{2};
    Rig one(clock, mainQueue, threads, [&threads] { threads.waitUntilIdle(); });
    const auto stored = one.storeSystemEvents(150, plus(today, 12));
    auto& page = one.launch(plus(today, 14));
    std::vector<Event> recorded;
    for (int i = 0; i < 40; ++i) {
        recorded.insert(recorded.begin(),
                        one.event(i % 2 == 0 ? EventKind::displaySlept : EventKind::displayWoke,
                                  plus(today, 12, i, 30)));
        one.recorder.record(recorded.front());
        if (i % 10 == 3) {
            page.loadMore();
        } else if (i % 10 == 7) {
            one.settings.addBlocklistTerm("Term " + std::to_string(i));
        }
        mainQueue.runPending();
    }
    one.settle();

    std::vector<Event> everything = recorded;
    everything.insert(everything.end(), stored.begin(), stored.end());
    const auto ids = one.rowIds();
    // The newest events, without a gap or a repeat.
    ASSERT_GE(ids.size(), 140u);
    EXPECT_EQ(ids, idsOf(everything, ids.size()));
}

TEST_F(ActivityPageModelTest, ALiveEventAlreadyLoadedChangesNothing) {
    const auto stored = rig.storeSystemEvents(3, plus(today, 14));
    rig.launch(plus(today, 14));
    rig.settle();
    int changes = 0;
    const Connection counting = rig.model->rows().changed.connect([&](const auto&) { ++changes; });

    rig.recorder.record(stored[1]);
    rig.settle();

    EXPECT_EQ(changes, 0);
    EXPECT_EQ(rig.rowIds(), idsOf(stored, 3));
}

TEST_F(ActivityPageModelTest, BlockingATermPurgesTheLogsShowsTheToastAndReadsTheStreamTwice) {
    const Event slackYesterday = rig.sessionStart(plus(yesterday, 10), "Slack", "general");
    const Event slackEnd = rig.sessionEnd(slackYesterday, plus(yesterday, 10, 5));
    const Event editor = rig.sessionStart(plus(today, 13), "Editor", "notes.txt");
    const Event editorEnd = rig.sessionEnd(editor, plus(today, 13, 30));
    const Event slackToday = rig.sessionStart(plus(today, 13, 30), "Slack", "random");
    for (const Event& stored : {slackYesterday, slackEnd, editor, editorEnd, slackToday}) {
        rig.eventFile.append(stored);
    }
    for (int i = 0; i < 5; ++i) {
        rig.minuteFile.append(rig.typing(slackYesterday, plus(yesterday, 10, i)));
        rig.minuteFile.append(rig.typing(editor, plus(today, 13, i)));
        rig.minuteFile.append(rig.typing(slackToday, plus(today, 13, 30 + i)));
    }
    rig.launch(plus(today, 14));
    rig.settle();
    ASSERT_EQ(rig.minuteLog.reads.size(), 1u) << "yesterday's minutes, read once";
    EXPECT_EQ(rig.minuteLog.reads[0], (DateInterval{plus(yesterday, 9, 59), today}));
    const TableRow* slack = rig.rowWithId(slackYesterday.id);
    ASSERT_NE(slack, nullptr);
    EXPECT_EQ(slack->title, "Slack");
    EXPECT_EQ(slack->totals, "600 keys · 5 minutes active") << "minutes from the log";
    EXPECT_EQ(rig.rowWithId(slackToday.id)->totals, "600 keys · 5 minutes active")
        << "minutes from the rig.coordinator";
    const auto block =
        std::ranges::find(slack->actions, "Anything named \"Slack\"", &RowAction::title);
    ASSERT_NE(block, slack->actions.end());
    // Recorded just before the click, its delivery still on the way.
    const Event slackNow = rig.sessionStart(plus(today, 14), "Slack", "random");
    const Event slackMicrophone = rig.event(EventKind::audioInputStart, plus(today, 14), "Slack");
    rig.recorder.record(slackNow);
    rig.recorder.record(slackMicrophone);
    rig.eventLog.pagedReads.clear();

    block->perform();

    EXPECT_EQ(rig.settings.settings().value().blocklistTerms, std::vector<std::string>{"Slack"});
    EXPECT_EQ(rig.toasts.message().value(), "Added \"Slack\" to blocklist");
    rig.settle();

    // On disk: the sessions' starts are blocked and their minutes keep only sample counts.
    for (const Event& stored : rig.eventFile.events(std::nullopt, 100)) {
        EXPECT_NE(stored.app, "Slack");
    }
    for (const SessionMinute& minute : rig.minuteFile.minutes({yesterday, plus(today, 24)})) {
        EXPECT_EQ(minute.keyPresses, minute.sessionIdentifier == editor.id ? 120 : 0);
    }
    // On the page: once after the purge, once for the changed blocklist.
    ASSERT_EQ(rig.eventLog.pagedReads.size(), 2u);
    for (const auto& read : rig.eventLog.pagedReads) {
        EXPECT_FALSE(read.hasCursor);
    }
    for (const Event& blocked : {slackYesterday, slackToday, slackNow}) {
        const TableRow* row = rig.rowWithId(blocked.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->title, "Blocked");
        EXPECT_EQ(row->totals, std::nullopt);
        EXPECT_TRUE(row->actions.empty());
    }
    EXPECT_EQ(rig.rowWithId(editor.id)->totals, "600 keys · 5 minutes active");
    // Purged from the log, so not shown again when the reloads replace the stream.
    for (const auto& id : rig.rowIds()) {
        EXPECT_NE(id, "media-" + slackMicrophone.id.string());
    }
    for (const auto& row : rig.model->rows().value()) {
        EXPECT_NE(row.title, "Slack");
    }
    EXPECT_EQ(rig.model->totalRowCount().value(), 4);
    // Today was read again by the coordinator after the purge.
    for (const SessionMinute& minute : rig.coordinator->todayBuckets().rows()) {
        EXPECT_EQ(minute.keyPresses, minute.sessionIdentifier == editor.id ? 120 : 0);
    }
}

TEST_F(ActivityPageModelTest, TodaysSessionsTakeTheirMinutesFromTheCoordinatorOnly) {
    const Event editor = rig.sessionStart(plus(today, 13), "Editor", "notes.txt");
    rig.eventFile.append(editor);
    rig.minuteFile.append(rig.typing(editor, plus(today, 13)));
    rig.launch(plus(today, 13, 2));
    rig.settle();

    EXPECT_TRUE(rig.minuteLog.reads.empty()) << "today's minutes come from the coordinator";
    const TableRow* row = rig.rowWithId(editor.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->totals, "120 keys · 1 minute active");
    // Open: its duration follows the clock at every rebuild.
    EXPECT_EQ(row->duration, "2m");
    clock.set(plus(today, 13, 3, 5));
    rig.recorder.record(rig.event(EventKind::displayWoke, plus(today, 13, 3)));
    rig.settle();
    EXPECT_EQ(rig.rowWithId(editor.id)->duration, "3m 5s");
}

// Until a page first shows the model (the window was never opened), nothing is built.
TEST_F(ActivityPageModelTest, BeforeAnyPageAppearsTheRowsWait) {
    const Event editor = rig.sessionStart(plus(today, 13), "Editor", "notes.txt");
    rig.eventFile.append(editor);
    rig.launch(plus(today, 13, 1), false);
    const Event music = rig.sessionStart(plus(today, 13, 0, 30), "Music", "Album");
    rig.recorder.record(music);
    rig.settle();
    EXPECT_TRUE(rig.model->rows().value().empty());
    EXPECT_EQ(rig.model->totalRowCount().value(), 0);

    rig.model->pageDidAppear();
    EXPECT_EQ(rig.model->totalRowCount().value(), 2);
    EXPECT_NE(rig.rowWithId(music.id), nullptr);
}

// With its page off screen (the window closed) the stream is not made again at each minute;
// back on screen it shows at once what came meanwhile.
TEST_F(ActivityPageModelTest, OffScreenTheRowsWaitAndComeBackUpToDate) {
    const Event editor = rig.sessionStart(plus(today, 13), "Editor", "notes.txt");
    rig.eventFile.append(editor);
    rig.minuteFile.append(rig.typing(editor, plus(today, 13)));
    rig.launch(plus(today, 13, 1, 30));
    rig.settle();
    ASSERT_EQ(rig.rowWithId(editor.id)->totals, "120 keys · 1 minute active");
    int changes = 0;
    const Connection counting = rig.model->rows().changed.connect([&](const auto&) { ++changes; });

    rig.model->pageDidDisappear();
    clock.set(plus(today, 13, 2, 5));
    rig.coordinator->record(rig.typing(editor, plus(today, 13, 1)));
    const Event music = rig.sessionStart(plus(today, 13, 2), "Music", "Album");
    rig.recorder.record(music);
    rig.settle();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(rig.rowWithId(music.id), nullptr);

    rig.model->pageDidAppear();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rig.rowWithId(editor.id)->totals, "240 keys · 2 minutes active");
    EXPECT_NE(rig.rowWithId(music.id), nullptr);
    rig.model->pageDidDisappear();
    rig.model->pageDidAppear();
    EXPECT_EQ(changes, 1) << "nothing came meanwhile";
}

// Off screen the log's paging cache is let go, also after a reload meanwhile; back on
// screen paging goes on where it was.
TEST_F(ActivityPageModelTest, OffScreenTheLogsPagingCacheIsLetGoAndPagingGoesOn) {
    const auto stored = rig.storeSystemEvents(250, plus(today, 14));
    auto& page = rig.launch(plus(today, 14));
    rig.settle();
    ASSERT_EQ(rig.rowIds(), idsOf(stored, 100));
    // The first page was read before the page first appeared.
    const int before = rig.eventLog.releases;

    page.pageDidDisappear();
    rig.settle();
    EXPECT_EQ(rig.eventLog.releases, before + 1);
    rig.settings.addBlocklistTerm("Nothing is named this");
    rig.settle();
    EXPECT_EQ(rig.eventLog.releases, before + 2) << "the reload read the log";

    page.pageDidAppear();
    page.loadMore();
    rig.settle();
    EXPECT_EQ(rig.rowIds(), idsOf(stored, 200));
    page.loadMore();
    rig.settle();
    EXPECT_EQ(rig.rowIds(), idsOf(stored, 250));
    EXPECT_FALSE(page.hasMoreEvents().value());
    EXPECT_EQ(rig.eventLog.releases, before + 2);
}

TEST_F(ActivityPageModelTest, AfterMidnightYesterdaysMinutesAreReadFromTheLog) {
    const Event editor = rig.sessionStart(plus(today, 23), "Editor", "notes.txt");
    rig.eventFile.append(editor);
    rig.eventFile.append(rig.sessionEnd(editor, plus(today, 23, 5)));
    for (int i = 0; i < 5; ++i) {
        rig.minuteFile.append(rig.typing(editor, plus(today, 23, i)));
    }
    rig.launch(plus(today, 23, 30));
    rig.settle();
    ASSERT_TRUE(rig.minuteLog.reads.empty());

    mainQueue.advance(Seconds(3600));
    rig.settle();

    const Date tomorrow = at(2025, 6, 11);
    ASSERT_EQ(rig.coordinator->today().start, tomorrow);
    EXPECT_EQ(rig.minuteLog.reads, (std::vector<DateInterval>{{plus(today, 22, 59), tomorrow}}));
    EXPECT_EQ(rig.rowWithId(editor.id)->totals, "600 keys · 5 minutes active");
}

TEST_F(ActivityPageModelTest, RowsOfOneInstantKeepTheOrderSessionMediaEvent) {
    const Date instant = plus(today, 13);
    const Event session = rig.sessionStart(instant, "Editor", "notes.txt");
    const Event microphone = rig.event(EventKind::audioInputStart, instant, "Recorder");
    const Event music = rig.event(EventKind::audioOutputStart, instant, "Player");
    const Event wake = rig.event(EventKind::woke, instant);
    for (const Event& stored : {wake, music, microphone, session}) {
        rig.eventFile.append(stored);
    }
    rig.launch(plus(today, 14));
    rig.settle();

    EXPECT_EQ(rig.rowIds(),
              (std::vector<std::string>{session.id.string(), "media-" + microphone.id.string(),
                                        wake.id.string()}));
    const TableRow* mic = &rig.model->rows().value().at(1);
    EXPECT_EQ(mic->title, "Recorder using microphone");
    EXPECT_EQ(mic->duration, std::nullopt) << "still open";
    ASSERT_EQ(mic->actions.size(), 1u);
    EXPECT_EQ(mic->actions[0].id, "action-0");
    EXPECT_EQ(mic->actions[0].title, "All Microphone events");
}

TEST_F(ActivityPageModelTest, TheTitleHiddenNoticeSitsOnTheNewestVisibleUntitledSession) {
    rig.isTrusted = false;
    const Event older = rig.sessionStart(plus(today, 12), "Terminal", std::nullopt);
    const Event olderEnd = rig.sessionEnd(older, plus(today, 12, 30));
    const Event newer = rig.sessionStart(plus(today, 13), "Browser", std::nullopt,
                                         SessionStartReason::windowSwitch);
    for (const Event& stored : {older, olderEnd, newer}) {
        rig.eventFile.append(stored);
    }
    auto& page = rig.launch(plus(today, 14));
    rig.settle();

    const auto noticeOn = [&]() -> std::optional<std::string> {
        for (const auto& row : page.rows().value()) {
            if (row.notice) {
                EXPECT_EQ(row.notice->text, "Title hidden");
                EXPECT_EQ(row.notice->linkTitle, "Turn on in Settings");
                EXPECT_EQ(row.notice->systemImage, "eye.slash");
                row.notice->action();
                return row.id;
            }
        }
        return std::nullopt;
    };
    EXPECT_EQ(noticeOn(), newer.id.string());
    EXPECT_EQ(rig.settingsShown, 1);

    page.kindBinding(ActivityRowKind::windows).set(false);
    EXPECT_FALSE(page.kindBinding(ActivityRowKind::windows).get());
    EXPECT_EQ(noticeOn(), older.id.string());

    rig.isTrusted = true;
    page.resetFilters();
    EXPECT_EQ(noticeOn(), std::nullopt);
}

TEST_F(ActivityPageModelTest, TheFilterSummarySaysWhatTheFiltersHide) {
    // Closed sessions of 4 s, 6 s and ten minutes, and one event.
    const Event shortOne = rig.sessionStart(plus(today, 12), "Editor", "a");
    const Event shortTwo = rig.sessionStart(plus(today, 12, 0, 5), "Mail", "b");
    const Event longOne = rig.sessionStart(plus(today, 12, 0, 12), "Editor", "c");
    const Event longEnd = rig.sessionEnd(longOne, plus(today, 12, 10));
    const Event wake = rig.event(EventKind::woke, plus(today, 12, 20));
    for (const Event& stored :
         {shortOne, rig.sessionEnd(shortOne, plus(today, 12, 0, 4)), shortTwo,
          rig.sessionEnd(shortTwo, plus(today, 12, 0, 11)), longOne, longEnd, wake}) {
        rig.eventFile.append(stored);
    }
    auto& page = rig.launch(plus(today, 14));
    rig.settle();
    ASSERT_EQ(page.totalRowCount().value(), 4);

    struct Case {
        const char* name;
        ActivityFilters filters;
        std::optional<std::string> summary;
    };
    const auto with = [](auto edit) {
        ActivityFilters filters = ActivityFilters::standard();
        edit(filters);
        return filters;
    };
    const Case cases[] = {
        {"standard, hiding two", ActivityFilters::standard(), "Hiding 2 short sessions"},
        {"other, hiding one",
         with([](auto& f) { f.shortSessionThreshold = ShortSessionThreshold::fiveSeconds; }),
         "Hiding 1 row"},
        {"other, hiding two", with([](auto& f) {
             f.searchText = " EDITOR ";
             f.shortSessionThreshold = ShortSessionThreshold::off;
         }),
         "Hiding 2 rows"},
        {"other, hiding none",
         with([](auto& f) { f.shortSessionThreshold = ShortSessionThreshold::off; }),
         "Showing everything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.setFilters(c.filters);
        EXPECT_EQ(page.filterSummary(), c.summary);
        EXPECT_EQ(page.filters().value(), c.filters);
    }
}

TEST_F(ActivityPageModelTest, ShowsTodaysFourMetersAndTheRowActionsChangeTheSettings) {
    rig.eventFile.append(rig.event(EventKind::displaySlept, plus(today, 13)));
    auto& page = rig.launch(plus(today, 14));
    rig.settle();

    const auto& dials = page.meterDials().value();
    ASSERT_EQ(dials.size(), 4u);
    const std::pair<const char*, const char*> looks[] = {
        {"Locked-in", "flame.fill"},
        {"Productivity", "square.stack.3d.up.fill"},
        {"Deep in thought", "brain"},
        {"Chaos", "shuffle"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dials[i].id, looks[i].first);
        EXPECT_EQ(dials[i].title, looks[i].first);
        EXPECT_EQ(dials[i].systemImage, looks[i].second);
        EXPECT_EQ(dials[i].score, 0);
    }

    const TableRow& display = page.rows().value().at(0);
    ASSERT_EQ(display.actions.size(), 1u);
    display.actions[0].perform();
    EXPECT_FALSE(rig.settings.settings().value().isEnabled(EventType::displaySleep));
    EXPECT_EQ(rig.toasts.message().value(), "No longer logging display sleep events");

    // An action kept by the view after the model is gone does nothing.
    const auto action = display.actions[0].perform;
    rig.model.reset();
    action();
}

} // namespace
} // namespace larkvale
