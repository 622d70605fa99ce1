// The Activity page over a made-up working day: the real page model, coordinator and
// derivation run over in-memory logs, so the dials, rows and summary are what the program
// would show for that day.
#include "Components/Gallery/Specimen.h"
#include "Components/ToastCenter.h"
#include "Core/ErrorReporter.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Core/Testing/InMemoryPurposeOverrideStore.h"
#include "Core/Testing/InMemorySessionMinuteStore.h"
#include "Core/Testing/InMemorySettingsStore.h"
#include "Pages/ActivityPageModel.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "Pages/Views/ActivityPage.h"
#include "Pages/Views/Gallery/PageSpecimens.h"
#include "Platform/Calendar.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualContinuousTimers.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/SettingsController.h"

#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <memory>

namespace larkvale {

namespace {

// A minute of work in a session, by what the hands did.
enum class Work { typing, reading, talking, idle };

SessionMinute minuteOf(const Uuid& session, Date start, Work work, int seed) {
    SessionMinute minute(session, start, Calendar::currentTimeZoneIdentifier(), "GALLERY");
    const auto wave = static_cast<std::int64_t>(seed * 7 % 11);
    minute.interactionSampleCount = 60;
    minute.focusSampleCount = 12;
    minute.mediaSampleCount = 4;
    switch (work) {
    case Work::typing:
        minute.samplesWithInput = 38 + wave;
        minute.samplesWithKeyPresses = 30 + wave;
        minute.keyPresses = 140 + 9 * wave;
        minute.modifierPresses = 12 + wave;
        minute.clicks = 3 + wave % 4;
        minute.mouseDistance = 900 + 40.0 * static_cast<double>(wave);
        minute.samplesWithTextFocus = 11;
        minute.charactersAdded = 90 + 6 * wave;
        break;
    case Work::reading:
        minute.samplesWithInput = 22 + wave;
        minute.samplesWithScrollTicks = 18 + wave;
        minute.samplesWithPointerActions = 6;
        minute.scrollTicks = 40 + 3 * wave;
        minute.clicks = 4 + wave % 3;
        minute.mouseDistance = 2200;
        minute.samplesWithContentFocus = 10;
        break;
    case Work::talking:
        minute.samplesWithInput = 6 + wave % 4;
        minute.clicks = 1;
        minute.keyPresses = 10 + wave;
        minute.samplesWithKeyPresses = 4;
        minute.samplesWithForegroundAudio = 4;
        minute.samplesWithControlFocus = 6;
        break;
    case Work::idle:
        break;
    }
    return minute;
}

/// One day of logs with the objects the composition root builds over them, and the page
/// model on top. Lives as long as the page it feeds.
class SampleDay {
public:
    /// The day ends at 15:12, still in the editor; nothing is stored when `empty`.
    explicit SampleDay(bool empty) {
        const Date day = calendar_.startOfDay(dateFromUnixSeconds(1'700'000'000));
        const auto at = [day](int hour, int minute, int second = 0) {
            return day + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                   std::chrono::seconds(second);
        };
        clock_.set(at(15, 12));
        if (!empty) {
            store(at);
        }
        coordinator_ = std::make_unique<DerivationCoordinator>(
            events_, minutes_, dayFiles_, settings_, overrides_, recorded_, calendar_,
            DerivationCoordinator::Services{mainQueue_, background_, clock_});
        coordinator_->loadToday();
        model = ActivityPageModel::make(
            {recorded_, events_, minutes_, dayFiles_, *coordinator_, settings_, toasts_},
            {mainQueue_, background_, clock_, [] { return true; }});
        settle();
    }

    /// Hands over what the background read and derived.
    void settle() {
        for (int turn = 0; turn < 50 && mainQueue_.runPending() > 0; ++turn) {
        }
    }

    std::shared_ptr<ActivityPageModel> model;

private:
    template <class At> void store(const At& at) {
        event(EventKind::started, at(8, 51));
        session("Visual Studio Code", "ActivityPage.cpp — larkvale", {}, at(8, 52), at(9, 47),
                Work::typing);
        session("Firefox", "QLayout Class | Qt Widgets 6.4", "doc.qt.io", at(9, 47), at(10, 4),
                Work::reading);
        audio(EventKind::audioOutputStart, EventKind::audioOutputStop, "Spotify", at(9, 0),
              at(11, 58));
        session("Visual Studio Code", "FilterBar.cpp — larkvale", {}, at(10, 4), at(11, 21),
                Work::typing);
        session("Terminal", "~/larkvale", {}, at(11, 21), at(11, 21, 4), Work::idle);
        session("Slack", "#design-review", {}, at(11, 21, 4), at(11, 58), Work::talking);
        event(EventKind::screenLocked, at(11, 59));
        event(EventKind::displaySlept, at(12, 4));
        event(EventKind::displayWoke, at(12, 46));
        event(EventKind::screenUnlocked, at(12, 47));
        session("Firefox", "Pull request #214 · larkvale", "github.com", at(12, 48), at(13, 30),
                Work::reading);
        audio(EventKind::audioInputStart, EventKind::audioInputStop, "Zoom", at(13, 31), at(14, 2));
        session("Zoom", "Weekly planning", {}, at(13, 30), at(14, 2), Work::talking);
        session("Visual Studio Code", "ActivityPageTest.cpp — larkvale", {}, at(14, 2), {},
                Work::typing, at(15, 12));
    }

    Uuid event(EventKind kind, Date date, std::optional<std::string> app = {},
               std::optional<Uuid> opened = {}) {
        const Uuid id = Uuid::random();
        events_.append(Event({.id = id,
                              .date = date,
                              .timezone = Calendar::currentTimeZoneIdentifier(),
                              .kind = kind,
                              .app = std::move(app),
                              .sessionIdentifier = opened}));
        return id;
    }

    // A stretch of sound; the stop names the start it ends.
    void audio(EventKind start, EventKind stop, const std::string& app, Date from, Date to) {
        event(stop, to, app, event(start, from, app));
    }

    // A focus session with a minute row for each whole minute in it; an open session runs
    // to `now`.
    void session(const std::string& app, const std::string& title, std::optional<std::string> host,
                 Date start, std::optional<Date> end, Work work, std::optional<Date> now = {}) {
        const Event opened({.id = Uuid::random(),
                            .date = start,
                            .timezone = Calendar::currentTimeZoneIdentifier(),
                            .kind = EventKind::sessionStart,
                            .app = app,
                            .title = title,
                            .urlHost = std::move(host),
                            .startReason = SessionStartReason::appSwitch});
        events_.append(opened);
        const Date last = end.value_or(now.value_or(start));
        int seed = 0;
        for (Date minute = start; minute + std::chrono::minutes(1) <= last;
             minute += std::chrono::minutes(1)) {
            // A coffee now and then.
            const Work done = seed % 23 == 17 ? Work::idle : work;
            minutes_.append(minuteOf(opened.id, minute, done, seed++));
        }
        if (end) {
            events_.append(Event({.id = Uuid::random(),
                                  .date = *end,
                                  .timezone = Calendar::currentTimeZoneIdentifier(),
                                  .kind = EventKind::sessionEnd,
                                  .sessionIdentifier = opened.id,
                                  .endReason = SessionEndReason::focusChange}));
        }
    }

    Calendar calendar_ = Calendar::current();
    ManualClock clock_;
    ManualMainQueue mainQueue_{clock_};
    InlineBackgroundTasks background_;
    QTemporaryDir directory_;
    ErrorReporter reporter_{{directory_.path().toStdString(), {}, "", nullptr, "1.0", "Gallery"}};
    InMemoryEventStore events_;
    InMemorySessionMinuteStore minutes_;
    DerivedDayStore dayFiles_{directory_.path().toStdString(), calendar_, reporter_};
    InMemoryPurposeOverrideStore overrides_;
    InMemorySettingsStore settingsStore_;
    SettingsController settings_{settingsStore_, mainQueue_};
    Emitter<const Event&> recorded_;
    ManualContinuousTimers timers_{mainQueue_};
    ToastCenter toasts_{timers_};
    std::unique_ptr<DerivationCoordinator> coordinator_;
};

// The page over a sample day at `size`, with `filters` applied; the day lives as long as
// the page.
Specimen activityPage(std::string name, bool empty, QSize size, ActivityFilters filters = {}) {
    return {std::move(name),
            [empty, size, filters](FakeViewEnvironment& environment) -> QWidget* {
                auto day = std::make_shared<SampleDay>(empty);
                day->model->setFilters(filters);
                auto* page = new ActivityPage(day->model, environment);
                page->setFixedSize(size);
                QObject::connect(page, &QObject::destroyed, [day]() mutable { day.reset(); });
                return page;
            },
            [](FakeViewEnvironment& environment) { environment.advance(Seconds(2)); }};
}

} // namespace

std::vector<Specimen> activitySpecimens() {
    ActivityFilters narrowed;
    narrowed.searchText = "larkvale";
    narrowed.hiddenKinds = {ActivityRowKind::system};
    ActivityFilters nothing;
    nothing.searchText = "spreadsheet";
    return {
        activityPage("activity-page", false, {1040, 760}),
        activityPage("activity-page-narrow", false, {660, 620}, narrowed),
        activityPage("activity-page-nothing-matches", false, {660, 520}, nothing),
        activityPage("activity-page-empty", true, {660, 520}),
    };
}

} // namespace larkvale
