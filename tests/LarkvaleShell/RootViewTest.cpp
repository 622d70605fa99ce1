// The main window and its content over the real container, the tray menu and the click
// that ends text editing, offscreen.
#include "Larkvale/RootView.h"

#include "Components/Testing/FakeViewEnvironment.h"
#include "ContainerRig.h"
#include "Larkvale/ClickOutsideEndsEditing.h"
#include "Larkvale/MainWindow.h"
#include "Larkvale/TrayMenu.h"
#include "Larkvale/TrayPanel.h"
#include "Larkvale/WindowScenes.h"
#include "Pages/Views/AppShell.h"
#include "Pages/Views/ReportProblemPage.h"
#include "Pages/Views/StatsPage.h"
#include "Pages/Views/StatsPageLayout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace testing_shell;

TEST(RootView, PagesAreBuiltWhenFirstShownAndTheBannerStandsAboveAllButAccount) {
    ContainerRig rig;
    auto& container = rig.build();
    FakeViewEnvironment environment;
    std::vector<std::string> opened;
    RootView root(container, environment,
                  [&opened](std::string_view window) { opened.emplace_back(window); });
    root.resize(1040, 720);
    EXPECT_EQ(root.builtPageCount(), 1U);
    QWidget* activity = root.currentPage();
    ASSERT_NE(activity, nullptr);
    EXPECT_FALSE(container.hasScheduledPruning());
    root.show();
    // The first appearance prunes, once per process.
    EXPECT_TRUE(container.hasScheduledPruning());

    // The offer shows nothing yet, and its slot takes no room; once it shows, the slot does.
    QWidget* bannerSlot = root.banner().parentWidget();
    EXPECT_FALSE(bannerSlot->isVisibleTo(&root));
    root.banner().show();
    EXPECT_TRUE(bannerSlot->isVisibleTo(&root));
    QTest::mouseClick(&root.shell().accountButton(), Qt::LeftButton);
    EXPECT_EQ(container.navigation.selection.value(), NavigationItem::account);
    EXPECT_FALSE(bannerSlot->isVisibleTo(&root));
    EXPECT_FALSE(root.banner().isHidden());
    EXPECT_EQ(root.builtPageCount(), 2U);

    QTest::mouseClick(&root.shell().sidebarRow(NavigationItem::stats), Qt::LeftButton);
    EXPECT_TRUE(bannerSlot->isVisibleTo(&root));
    EXPECT_EQ(root.builtPageCount(), 3U);
    // A page shown before comes back as it was left.
    container.navigation.selection.set(NavigationItem::activity);
    EXPECT_EQ(root.currentPage(), activity);
    EXPECT_EQ(root.builtPageCount(), 3U);
}

TEST(TrayMenu, ItemsFollowTheBuildAndTheLoggingState) {
    struct Case {
        bool showsPreview;
        bool checksForUpdates;
        QStringList items;
    };
    const Case cases[] = {
        {false, false, {"Open Larkvale", "Pause logging", "", "Report a Problem…", "", "Quit"}},
        {true,
         false,
         {"Open Larkvale", "Show 24-Hour Preview…", "Pause logging", "", "Report a Problem…", "",
          "Quit"}},
        {false,
         true,
         {"Open Larkvale", "Pause logging", "", "Report a Problem…", "Check for Updates…", "",
          "Quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showsPreview);
        SCOPED_TRACE(c.checksForUpdates);
        Publisher<bool> logging{true};
        std::vector<std::string> chosen;
        auto note = [&chosen](std::string name) {
            return [&chosen, name] { chosen.push_back(name); };
        };
        TrayMenu tray(logging, c.showsPreview,
                      {note("main"), note("preview"), note("toggle"), note("report"), note("quit"),
                       c.checksForUpdates ? note("update") : std::function<void()>()});
        QStringList items;
        for (QAction* action : tray.menu().actions()) {
            items << action->text();
        }
        EXPECT_EQ(items, c.items);
        for (QAction* action : tray.menu().actions()) {
            action->trigger();
        }
        EXPECT_EQ(chosen.size(), 4U + (c.showsPreview ? 1U : 0U) + (c.checksForUpdates ? 1U : 0U));
        EXPECT_EQ(chosen.front(), "main");
        EXPECT_EQ(chosen.back(), "quit");
        EXPECT_EQ(std::ranges::count(chosen, "update"), c.checksForUpdates ? 1 : 0);

        const int pause = c.showsPreview ? 2 : 1;
        logging.set(false);
        EXPECT_EQ(tray.menu().actions()[pause]->text(), QStringLiteral("Resume logging"));
        EXPECT_TRUE(tray.look().isPaused);
        EXPECT_EQ(tray.icon().toolTip(), QStringLiteral("Larkvale \u2014 logging paused"));
        logging.set(true);
        EXPECT_EQ(tray.menu().actions()[pause]->text(), QStringLiteral("Pause logging"));
        EXPECT_FALSE(tray.look().isPaused);
        EXPECT_EQ(tray.icon().toolTip(), QStringLiteral("Larkvale"));

        // A click on the icon opens the main window.
        chosen.clear();
        tray.activate();
        EXPECT_EQ(chosen, std::vector<std::string>{"main"});
    }
}

TEST(TrayPanel, TheInkAskedForOrTheColourSeenDecidesThePanel) {
    using Colors = std::vector<std::uint32_t>;
    // Four 16-bit triples; the first is the ordinary icon colour.
    EXPECT_EQ(TrayPanel::fromTrayColors(Colors{0xffff, 0xffff, 0xffff, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
              Appearance::dark);
    EXPECT_EQ(TrayPanel::fromTrayColors(Colors{0x2000, 0x2000, 0x2400, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
              Appearance::light);
    EXPECT_EQ(TrayPanel::fromTrayColors(Colors{0xffff}), std::nullopt);

    EXPECT_EQ(TrayPanel::fromSamples({}), std::nullopt);
    // The median decides: a few icon pixels along the edge change nothing.
    std::vector<QColor> light(40, QColor(236, 236, 240));
    light.insert(light.end(), 10, QColor(20, 20, 20));
    EXPECT_EQ(TrayPanel::fromSamples(light), Appearance::light);
    std::vector<QColor> dark(40, QColor(36, 36, 40));
    dark.insert(dark.end(), 10, Qt::white);
    EXPECT_EQ(TrayPanel::fromSamples(dark), Appearance::dark);
}

TEST(MainWindow, TheHelpMenuChecksForUpdatesOnlyWithAnUpdateFeed) {
    for (const bool checksForUpdates : {false, true}) {
        int checks = 0;
        MainWindow window(new QWidget,
                          {[] {}, [] {},
                           checksForUpdates ? std::function<void()>([&checks] { ++checks; })
                                            : std::function<void()>()});
        QStringList items;
        for (QAction* action : window.menuBar()->actions().front()->menu()->actions()) {
            items << action->text();
            if (action->text() == QStringLiteral("Check for Updates…")) {
                action->trigger();
            }
        }
        const QStringList expected =
            checksForUpdates ? QStringList{"Report a Problem…", "", "Check for Updates…"}
                             : QStringList{"Report a Problem…"};
        EXPECT_EQ(items, expected);
        EXPECT_EQ(checks, checksForUpdates ? 1 : 0);
    }
}

/// The program's windows over the real container.
struct ScenesRig {
    ScenesRig() : container(rig.build()) {}

    /// Opens the window and returns it.
    QWidget* open(std::string_view identifier) {
        scenes.open(identifier);
        return scenes.window(identifier);
    }

    ContainerRig rig;
    AppContainer& container;
    FakeViewEnvironment environment;
    int previewClosings = 0;
    WindowScenes scenes{container, environment, {[this] { ++previewClosings; }, {{}, [] {}}}};
};

TEST(WindowScenes, AClosedMainWindowGoesAndComesBackAsItWas) {
    ScenesRig windows;
    auto& scenes = windows.scenes;
    QPointer<QWidget> window = windows.open(WindowScenes::mainIdentifier);
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->resize(900, 600);
    window->move(137, 91);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->pos() == QPoint(137, 91); }));
    windows.container.navigation.selection.set(NavigationItem::stats);
    // Reads answered, layouts done, animations over.
    const auto settle = [&windows] {
        windows.rig.queue.advance(Seconds(0));
        QCoreApplication::processEvents();
        windows.environment.advance(Seconds(0.5));
        QCoreApplication::processEvents();
    };
    settle();
    // Scrolled down to its lower sections.
    auto& frame = dynamic_cast<StatsPage&>(*scenes.rootView()->currentPage()).frame();
    ASSERT_GT(frame.verticalScrollBar()->maximum(), 200);
    frame.verticalScrollBar()->setValue(200);
    settle();
    const QImage before = window->grab().toImage();

    window->close();
    // Nothing of it stays: the widgets go once the closing is over.
    EXPECT_EQ(scenes.window(WindowScenes::mainIdentifier), nullptr);
    EXPECT_EQ(scenes.rootView(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));

    window = windows.open(WindowScenes::mainIdentifier);
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // As first painted: nothing waited for, no animation run.
    EXPECT_EQ(window->grab().toImage(), before);
    EXPECT_EQ(window->size(), QSize(900, 600));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->pos() == QPoint(137, 91); }));
    ASSERT_NE(scenes.rootView(), nullptr);
    EXPECT_EQ(scenes.rootView()->builtPageCount(), 1U);
    EXPECT_NE(dynamic_cast<StatsPage*>(scenes.rootView()->currentPage()), nullptr);
}

TEST(WindowScenes, ASecondCloseOfAClosedMainWindowLeavesTheNextOneOpen) {
    ScenesRig windows;
    QPointer<QWidget> closed = windows.open(WindowScenes::mainIdentifier);
    ASSERT_TRUE(closed);
    closed->close();
    QPointer<QWidget> open = windows.open(WindowScenes::mainIdentifier);
    ASSERT_TRUE(open);
    ASSERT_TRUE(closed);
    EXPECT_NE(open, closed);
    // The window manager's close reaches the hidden window once more.
    ASSERT_NE(closed->windowHandle(), nullptr);
    QCloseEvent again;
    QCoreApplication::sendEvent(closed->windowHandle(), &again);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }));
    EXPECT_EQ(windows.scenes.window(WindowScenes::mainIdentifier), open);
    EXPECT_TRUE(open->isVisible());
}

TEST(WindowScenes, ThePreviewModelGoesWithItsWindow) {
    ScenesRig windows;
    QPointer<QWidget> window = windows.open(WindowScenes::pastDayPreviewIdentifier);
    ASSERT_TRUE(window);
    EXPECT_TRUE(windows.container.hasPastDayPreviewModel());
    window->close();
    EXPECT_EQ(windows.previewClosings, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
    EXPECT_FALSE(windows.container.hasPastDayPreviewModel());
}

TEST(WindowScenes, TheReportWindowIsTheFormsSizeWhateverTheFormShows) {
    ScenesRig windows;
    QPointer<QWidget> window = windows.open(WindowScenes::reportProblemIdentifier);
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* page = window->findChild<ReportProblemPage*>();
    ASSERT_NE(page, nullptr);
    const auto settle = [&windows] {
        windows.rig.queue.advance(Seconds(0));
        QCoreApplication::processEvents();
    };
    settle();
    const QSize empty = window->size();
    EXPECT_EQ(empty, page->size());

    // Typing a message and an address (the hint under it comes and goes) moves nothing.
    auto& model = *windows.container.reportProblemModel;
    model.message().set("The stats page is empty");
    settle();
    model.email().set("me@example");
    settle();
    EXPECT_EQ(window->size(), empty);
    // A line the form gains (the length warning) grows it; the window shrinks back with it.
    model.message().set(std::string(ProblemReporter::maximumMessageLength + 1, 'a'));
    settle();
    EXPECT_GT(window->height(), empty.height());
    EXPECT_EQ(window->size(), page->size());
    model.message().set("The stats page is empty");
    settle();
    EXPECT_EQ(window->size(), empty);
    window->close();
}

/// Counts the presses that reach it.
class ClickTarget final : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(ClickOutsideEndsEditing, AClickOutsideTextEndsTheEditAndStillArrives) {
    ClickOutsideEndsEditing::install();
    ClickOutsideEndsEditing::install();
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    auto* area = new QTextEdit(&window);
    auto* empty = new ClickTarget;
    empty->setParent(&window);
    field->setGeometry(0, 0, 100, 24);
    other->setGeometry(0, 30, 100, 24);
    area->setGeometry(0, 60, 100, 60);
    empty->setGeometry(0, 130, 100, 60);
    window.resize(120, 200);
    window.show();
    QApplication::setActiveWindow(&window);

    struct Case {
        const char* name;
        QWidget* edited;
        QWidget* clicked;
        bool keepsEditing;
    };
    for (const Case c : {Case{"a field, then empty space", field, empty, false},
                         Case{"a text area, then empty space", area, empty, false},
                         Case{"a field, then the field", field, field, true},
                         Case{"a text area, then its inside", area, area->viewport(), true}}) {
        SCOPED_TRACE(c.name);
        c.edited->setFocus();
        ASSERT_TRUE(c.edited->hasFocus());
        QTest::mouseClick(c.clicked, Qt::LeftButton);
        EXPECT_EQ(c.edited->hasFocus(), c.keepsEditing);
    }
    // Another field takes the focus as usual; with nothing edited a click changes nothing.
    field->setFocus();
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_TRUE(other->hasFocus());
    other->clearFocus();
    QTest::mouseClick(empty, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(empty->presses, 3);
}

} // namespace
} // namespace larkvale
