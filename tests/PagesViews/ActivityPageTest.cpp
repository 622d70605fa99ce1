// The Activity page offscreen over the real page model: in-memory logs, day files in a
// temporary directory, the real event recorder, coordinator, settings controller and toast
// center, on virtual time. Background work waits in a queue until the test runs it.

#include "Pages/Views/ActivityPage.h"

#include "CollectionInfra/EventRecorder.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/ToastCenter.h"
#include "Components/Views/DataTable.h"
#include "Components/Views/DataTableRow.h"
#include "Components/Views/EmptyState.h"
#include "Components/Views/FilterSummary.h"
#include "Components/Views/FilterToggle.h"
#include "Components/Views/LinkButton.h"
#include "Components/Views/MenuPicker.h"
#include "Components/Views/MeterDialView.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/SearchField.h"
#include "Components/Views/TextBlock.h"
#include "Core/ErrorReporter.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Core/Testing/InMemoryPurposeOverrideStore.h"
#include "Core/Testing/InMemorySessionMinuteStore.h"
#include "Core/Testing/InMemorySettingsStore.h"
#include "Pages/ActivityPageModel.h"
#include "Pages/Views/ActivityPageLayout.h"
#include "Pages/Views/FilterBar.h"
#include "Platform/Calendar.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualContinuousTimers.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/QueuedBackgroundTasks.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/SettingsController.h"
#include "Support/TemporaryDirectory.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace larkvale {
namespace {

const Calendar& newYork() {
    static const Calendar calendar("America/New_York");
    return calendar;
}

// 10 June 2025, 09:00 in New York: the morning the stream's events start at.
const Date morning = *newYork().date({.year = 2025, .month = 6, .day = 10, .hour = 9});

Date later(int minutes, int seconds = 0) {
    return morning + std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
}

// The logs, recorder, coordinator and settings as the composition root builds them, the
// page model over them and the page on top.
struct Rig {
    Event event(EventKind kind, Date date) {
        return Event({.id = nextId(), .date = date, .timezone = "America/New_York", .kind = kind});
    }
    // A closed focus session of `seconds` in `app`, stored.
    void storeSession(const std::string& app, Date start, int seconds) {
        const Event opened({.id = nextId(),
                            .date = start,
                            .timezone = "America/New_York",
                            .kind = EventKind::sessionStart,
                            .app = app,
                            .title = "A window",
                            .startReason = SessionStartReason::appSwitch});
        eventLog.append(opened);
        eventLog.append(Event({.id = nextId(),
                               .date = start + std::chrono::seconds(seconds),
                               .timezone = "America/New_York",
                               .kind = EventKind::sessionEnd,
                               .sessionIdentifier = opened.id,
                               .endReason = SessionEndReason::focusChange}));
    }
    // `count` screen locks and unlocks a minute apart from the morning on, stored.
    void storeSystemEvents(int count) {
        for (int i = 0; i < count; ++i) {
            eventLog.append(
                event(i % 2 == 0 ? EventKind::screenLocked : EventKind::screenUnlocked, later(i)));
        }
    }

    ActivityPage& launch() {
        coordinator = std::make_unique<DerivationCoordinator>(
            eventLog, minuteLog, dayFiles, settings, overrides, recorder.eventPublisher(),
            newYork(), DerivationCoordinator::Services{mainQueue, background, clock});
        coordinator->loadToday();
        model = ActivityPageModel::make({recorder.eventPublisher(), eventLog, minuteLog, dayFiles,
                                         *coordinator, settings, toasts},
                                        {mainQueue, background, clock, [] { return true; }});
        page = std::make_unique<ActivityPage>(model, environment);
        page->resize(1000, 720);
        page->show();
        settle();
        return *page;
    }

    // Runs background work and what it hands back until nothing is left, then lets the
    // widgets lay themselves out.
    void settle() {
        do {
            background.runAll();
        } while (mainQueue.runPending() > 0);
        QApplication::processEvents();
    }

    ActivityFilters filters() const { return model->filters().value(); }

    Uuid nextId() {
        Uuid::Bytes bytes{};
        bytes[0] = 0x71;
        bytes[14] = static_cast<std::uint8_t>(made_ >> 8);
        bytes[15] = static_cast<std::uint8_t>(made_);
        ++made_;
        return Uuid(bytes);
    }

    ManualClock clock{later(5 * 60)};
    ManualMainQueue mainQueue{clock};
    QueuedBackgroundTasks background;
    Support::TemporaryDirectory directory;
    ErrorReporter reporter{{directory.path(), {}, "", nullptr, "1.0", "Test OS"}};
    InMemoryEventStore eventLog;
    InMemorySessionMinuteStore minuteLog;
    DerivedDayStore dayFiles{directory.path(), newYork(), reporter};
    InMemoryPurposeOverrideStore overrides;
    InMemorySettingsStore settingsStore;
    SettingsController settings{settingsStore, mainQueue};
    EventRecorder recorder{settings.settingsProvider(), eventLog, mainQueue};
    ManualContinuousTimers timers{mainQueue};
    ToastCenter toasts{timers};
    FakeViewEnvironment environment;
    std::unique_ptr<DerivationCoordinator> coordinator;
    std::shared_ptr<ActivityPageModel> model;
    std::unique_ptr<ActivityPage> page;
    int made_ = 0;
};

class ActivityPageTest : public ::testing::Test {
protected:
    Rig rig;
};

TEST_F(ActivityPageTest, AnEmptyLogShowsNoActivityYetUnderTheWholeFilterBar) {
    auto& shown = rig.launch();

    EXPECT_EQ(shown.stream(), ActivityPage::Stream::noActivity);
    EXPECT_TRUE(shown.emptyState().isVisible());
    EXPECT_FALSE(shown.table().isVisible());
    EXPECT_EQ(shown.emptyState().title().text(), QStringLiteral("No activity yet"));
    EXPECT_EQ(shown.emptyState().message().text(),
              QStringLiteral("Sessions and system events appear here as they are logged."));

    EXPECT_TRUE(shown.searchField().isVisible());
    EXPECT_EQ(shown.searchField().field().placeholderText(),
              QStringLiteral("Search apps, titles, hosts"));
    const std::pair<ActivityRowKind, const char*> toggles[] = {
        {ActivityRowKind::apps, "Apps"},
        {ActivityRowKind::windows, "Windows"},
        {ActivityRowKind::media, "Media"},
        {ActivityRowKind::system, "System"}};
    int previousRight = shown.searchField().geometry().right();
    // One control height along the bar.
    const int barHeight = shown.searchField().height();
    for (const auto& [kind, title] : toggles) {
        const FilterToggle& toggle = shown.kindToggle(kind);
        EXPECT_TRUE(toggle.isVisible());
        EXPECT_EQ(toggle.height(), barHeight) << title;
        EXPECT_EQ(toggle.text(), QString::fromUtf8(title));
        EXPECT_TRUE(toggle.isChecked()) << title;
        // In case order, left to right.
        EXPECT_GT(toggle.mapTo(&shown.filterBar(), QPoint(0, 0)).x(), previousRight);
        previousRight = toggle.mapTo(&shown.filterBar(), QPoint(toggle.width(), 0)).x();
    }
    const MenuPicker& picker = shown.shortSessionPicker();
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.title(), QStringLiteral("Hide under"));
    EXPECT_EQ(picker.menu().height(), barHeight);
    QStringList offered;
    for (int i = 0; i < picker.menu().count(); ++i) {
        offered << picker.menu().itemText(i);
    }
    EXPECT_EQ(offered, QStringList({"Nothing", "5 s", "10 s", "30 s", "1 min"}));
    EXPECT_EQ(picker.menu().currentText(), QStringLiteral("10 s"));

    EXPECT_FALSE(shown.summary().isVisible());
    EXPECT_EQ(shown.table().loadMoreButton(), nullptr);
}

TEST_F(ActivityPageTest, TheStreamAndTheSummaryFollowTheFilters) {
    struct Case {
        const char* name;
        bool shortSession;
        ActivityFilters filters;
        ActivityPage::Stream stream;
        // "Hiding all" stands for every row, hidden as rows.
        std::optional<std::string> summary;
        bool reset;
    };
    ActivityFilters thresholdOff;
    thresholdOff.shortSessionThreshold = ShortSessionThreshold::off;
    ActivityFilters everyKindHidden;
    everyKindHidden.hiddenKinds = {ActivityRowKind::apps, ActivityRowKind::windows,
                                   ActivityRowKind::media, ActivityRowKind::system};
    const Case cases[] = {
        {"standard, nothing short", false, {}, ActivityPage::Stream::table, std::nullopt, false},
        {"standard, a short session",
         true,
         {},
         ActivityPage::Stream::table,
         "Hiding 1 short session",
         false},
        {"threshold off", true, thresholdOff, ActivityPage::Stream::table, "Showing everything",
         true},
        {"every kind hidden", true, everyKindHidden, ActivityPage::Stream::nothingMatches,
         "Hiding all", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig one;
        one.storeSession("Editor", later(0), 120);
        one.storeSession("Browser", later(3), 90);
        if (c.shortSession) {
            one.storeSession("Terminal", later(6), 4);
        }
        one.eventLog.append(one.event(EventKind::screenLocked, later(10)));
        auto& shown = one.launch();
        one.model->setFilters(c.filters);
        QApplication::processEvents();

        EXPECT_EQ(shown.stream(), c.stream);
        if (c.stream == ActivityPage::Stream::nothingMatches) {
            EXPECT_TRUE(shown.emptyState().isVisible());
            EXPECT_EQ(shown.emptyState().title().text(), QStringLiteral("Nothing matches"));
            EXPECT_EQ(shown.emptyState().message().text(),
                      QStringLiteral("Every loaded row is hidden by the current filters."));
        } else {
            EXPECT_TRUE(shown.table().isVisible());
            EXPECT_EQ(shown.table().rows().size(), one.model->rows().value().size());
        }
        EXPECT_EQ(shown.summary().isVisible(), c.summary.has_value());
        if (c.summary) {
            const std::string expected =
                *c.summary == "Hiding all"
                    ? "Hiding " + std::to_string(one.model->totalRowCount().value()) + " rows"
                    : *c.summary;
            EXPECT_EQ(shown.summary().textBlock().text().toStdString(), expected);
            EXPECT_EQ(shown.summary().resetLink().isVisible(), c.reset);
        }
    }
}

TEST_F(ActivityPageTest, EveryControlWritesThroughTheModelAndFollowsAReset) {
    rig.storeSession("Editor", later(0), 120);
    rig.storeSession("Terminal", later(3), 4);
    auto& shown = rig.launch();
    ASSERT_EQ(shown.summary().textBlock().text(), QStringLiteral("Hiding 1 short session"));

    QTest::keyClicks(&shown.searchField().field(), "Edi");
    EXPECT_EQ(rig.filters().searchText, "Edi");
    shown.kindToggle(ActivityRowKind::system).click();
    EXPECT_TRUE(rig.filters().hiddenKinds.contains(ActivityRowKind::system));
    EXPECT_FALSE(shown.kindToggle(ActivityRowKind::system).isChecked());
    Q_EMIT shown.shortSessionPicker().menu().activated(4);
    EXPECT_EQ(rig.filters().shortSessionThreshold, ShortSessionThreshold::oneMinute);
    QApplication::processEvents();
    // What the model made of the typed search: the editor's session only.
    ASSERT_EQ(shown.table().rows().size(), 1U);
    EXPECT_EQ(shown.table().rows()[0].title, "Editor");
    ASSERT_TRUE(shown.summary().isVisible());
    ASSERT_TRUE(shown.summary().resetLink().isVisible());

    shown.summary().resetLink().click();
    QApplication::processEvents();
    EXPECT_EQ(rig.filters(), ActivityFilters::standard());
    // The controls show the standard filters again.
    EXPECT_EQ(shown.searchField().field().text(), QString());
    EXPECT_TRUE(shown.kindToggle(ActivityRowKind::system).isChecked());
    EXPECT_EQ(shown.shortSessionPicker().menu().currentText(), QStringLiteral("10 s"));
    EXPECT_EQ(shown.summary().textBlock().text(), QStringLiteral("Hiding 1 short session"));
    EXPECT_FALSE(shown.summary().resetLink().isVisible());
}

TEST_F(ActivityPageTest, LoadMoreReadsOlderEventsUntilTheLogsStartIsReached) {
    rig.storeSystemEvents(150);
    auto& shown = rig.launch();
    EXPECT_EQ(shown.table().rows().size(), 100U);
    ASSERT_NE(shown.table().loadMoreButton(), nullptr);

    shown.table().loadMoreButton()->click();
    rig.settle();
    EXPECT_EQ(shown.table().rows().size(), 150U);
    EXPECT_EQ(shown.table().loadMoreButton(), nullptr);
}

TEST_F(ActivityPageTest, ALongDayBuildsOnlyTheRowsInViewAndKeepsThemWhenAnEventArrives) {
    rig.storeSystemEvents(100);
    auto& shown = rig.launch();
    DataTable& table = shown.table();
    ASSERT_EQ(table.rows().size(), 100U);
    EXPECT_GT(table.builtRowCount(), 0U);
    EXPECT_LT(table.builtRowCount(), 60U);
    DataTableRow* newest = table.rowWidget(0);
    ASSERT_NE(newest, nullptr);

    rig.recorder.record(rig.event(EventKind::displaySlept, later(200)));
    rig.mainQueue.runPending();
    ASSERT_EQ(table.rows().size(), 101U);
    EXPECT_EQ(table.lastUpdate().created, 1U);
    EXPECT_EQ(table.lastUpdate().changed, 0U);
    EXPECT_EQ(table.lastUpdate().removed, 0U);
    EXPECT_EQ(table.rowWidget(1), newest);
}

TEST_F(ActivityPageTest, ARowsActionsActOnTheModel) {
    rig.eventLog.append(rig.event(EventKind::displaySlept, later(10)));
    auto& shown = rig.launch();
    DataTableRow* row = shown.table().rowWidget(0);
    ASSERT_NE(row, nullptr);
    auto* button = row->findChild<QToolButton*>(QStringLiteral("actions"));
    ASSERT_NE(button, nullptr);
    Q_EMIT button->menu()->aboutToShow();
    const auto entries = button->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    entries[1]->trigger();

    EXPECT_FALSE(rig.settings.settings().value().isEnabled(EventType::displaySleep));
    EXPECT_EQ(rig.toasts.message().value(), "No longer logging display sleep events");
}

TEST_F(ActivityPageTest, ShowsTodaysFourMeterDialsAboveTheFilterBar) {
    auto& shown = rig.launch();
    ASSERT_EQ(shown.dials().count(), 4U);
    for (const char* id : {"Locked-in", "Productivity", "Deep in thought", "Chaos"}) {
        const MeterDialView* dial = shown.dials().dial(id);
        ASSERT_NE(dial, nullptr) << id;
        EXPECT_EQ(dial->model().title, id);
        EXPECT_LT(dial->mapTo(&shown, QPoint(0, dial->height())).y(),
                  shown.filterBar().mapTo(&shown, QPoint(0, 0)).y());
    }
}

TEST_F(ActivityPageTest, OnlyTheStreamGrowsAndItsLastRowStaysClearOfTheBottom) {
    rig.storeSystemEvents(40);
    auto& shown = rig.launch();
    ActivityPageLayout& layout = shown.pageLayout();
    const int dialsHeight = shown.dials().height();
    const int barHeight = shown.filterBar().height();
    const int tableHeight = shown.table().height();
    shown.resize(1000, 900);
    QApplication::processEvents();
    EXPECT_EQ(shown.dials().height(), dialsHeight);
    EXPECT_EQ(shown.filterBar().height(), barHeight);
    EXPECT_EQ(shown.table().height(), tableHeight + 180);
    EXPECT_TRUE(shown.filterBar().fitsOnOneLine(shown.filterBar().width()));

    // Narrow, the filter bar takes its second line and the stream gives up the room.
    shown.resize(600, 900);
    QApplication::processEvents();
    FilterBar& bar = shown.filterBar();
    EXPECT_FALSE(bar.fitsOnOneLine(bar.width()));
    EXPECT_EQ(bar.height(), bar.heightForWidth(bar.width()));
    EXPECT_EQ(bar.height(), barHeight + FilterBar::lineSpacing + bar.controls().height());
    EXPECT_EQ(shown.table().height(), tableHeight + 180 - (bar.height() - barHeight));
    shown.resize(1000, 900);
    QApplication::processEvents();

    // The dials 20 from the top; the rest 24 in from the sides of the centred content, 16
    // apart.
    EXPECT_EQ(shown.dials().mapTo(&shown, QPoint(0, 0)).y(), ActivityPageLayout::topPadding);
    const QRect divider(layout.divider().mapTo(&shown, QPoint(0, 0)), layout.divider().size());
    EXPECT_EQ(divider.left(), ActivityPageLayout::horizontalPadding + 50);
    EXPECT_EQ(divider.right(), shown.width() - 1 - ActivityPageLayout::horizontalPadding - 50);
    EXPECT_EQ(shown.filterBar().mapTo(&shown, QPoint(0, 0)).y(),
              divider.bottom() + 1 + ActivityPageLayout::spacing);

    // The table reaches the bottom edge; scrolled to the end, its last row ends 16 above it.
    DataTable& table = shown.table();
    EXPECT_EQ(table.mapTo(&shown, QPoint(0, table.height())).y(), shown.height());
    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(table.verticalScrollBar()->maximum(), 0);
    const QRect last = table.rowRect(table.rows().size() - 1);
    const int lastBottomOnScreen = last.bottom() + 1 - table.verticalScrollBar()->value();
    EXPECT_EQ(table.viewport()->height() - lastBottomOnScreen,
              ActivityPageLayout::streamBottomContentMargin);
}

} // namespace
} // namespace larkvale
