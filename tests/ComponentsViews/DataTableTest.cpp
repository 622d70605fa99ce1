#include "Components/Views/DataTable.h"

#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/DataTableRow.h"
#include "Components/Views/DetailGrid.h"
#include "Components/Views/LinkButton.h"
#include "Components/Views/MinuteActivityStrip.h"
#include "Components/Views/PushButton.h"
#include "Rendering.h"
#include "Support/ComponentInputs.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::morning;

TableRow row(const std::string& id, bool withDetails = true) {
    TableRow result;
    result.id = id;
    result.timestamp = morning;
    result.title = "Session " + id;
    result.duration = "12m";
    result.activity = {MinuteActivity(morning, 0.4), MinuteActivity(morning, 1)};
    result.totals = "120 keys";
    if (withDetails) {
        result.details = {{"Purpose", "Build"}, {"Keys", "120"}, {"Clicks", "8"}};
    }
    return result;
}

std::vector<TableRow> rows(int count, const std::string& prefix = "r") {
    std::vector<TableRow> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(row(prefix + std::to_string(i)));
    }
    return result;
}

LinkButton* toggleOf(DataTableRow* widget) {
    return widget != nullptr ? widget->findChild<LinkButton*>(QStringLiteral("toggle")) : nullptr;
}

class DataTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer away from the table unless a test puts it there.
        QCursor::setPos(-100, -100);
        table.resize(640, 400);
        table.show();
        QApplication::processEvents();
    }

    FakeViewEnvironment environment;
    DataTable table{environment};
};

TEST_F(DataTableTest, ExpansionSurvivesRepublishingTheSameIdsAndIsResetForNewOnes) {
    table.setRows(rows(6));
    LinkButton* toggle = toggleOf(table.rowWidget(2));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), QStringLiteral("Show more"));
    const int collapsed = table.rowRect(2).height();
    toggle->click();
    EXPECT_TRUE(table.isExpanded(2));
    EXPECT_EQ(toggle->text(), QStringLiteral("Show less"));
    EXPECT_GT(table.rowRect(2).height(), collapsed);
    // The rows below move down by what the details take.
    EXPECT_EQ(table.rowRect(3).top(), table.rowRect(2).bottom() + 1 + 1);

    // The page rebuilds its rows: same ids, one title changed, a new row on top.
    auto republished = rows(6);
    republished[2].title = "Renamed";
    republished.insert(republished.begin(), row("new"));
    table.setRows(republished);
    // Only the new row gets a widget; the others keep theirs.
    EXPECT_EQ(table.lastUpdate().created, 1U);
    EXPECT_EQ(table.lastUpdate().removed, 0U);
    EXPECT_TRUE(table.isExpanded(3));
    EXPECT_FALSE(table.isExpanded(0));
    EXPECT_EQ(toggleOf(table.rowWidget(3)), toggle);
    EXPECT_EQ(toggle->text(), QStringLiteral("Show less"));

    // Gone and back: a new row, collapsed.
    table.setRows(rows(2));
    table.setRows(rows(6));
    EXPECT_FALSE(table.isExpanded(2));
    // New ids: nothing expanded.
    table.setRows(rows(6, "other"));
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(table.isExpanded(i));
    }
}

TEST_F(DataTableTest, TheRowUnderThePointerStaysThereWhenTheLiveRowAboveItGrows) {
    struct Case {
        const char* pointer;
        bool overRow;
    };
    for (const Case c : {Case{"over row 3", true}, Case{"outside the table", false}}) {
        SCOPED_TRACE(c.pointer);
        DataTable shown{environment};
        shown.resize(640, 400);
        shown.show();
        shown.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        const auto inView = [&shown](std::size_t index) {
            return shown.rowRect(index).top() - shown.verticalScrollBar()->value();
        };
        // The live row on top has no minute line yet; republished, it has one.
        auto live = rows(20);
        live[0].activity.clear();
        live[0].totals.reset();
        shown.setRows(live);
        const int before = inView(3);
        QCursor::setPos(c.overRow ? shown.viewport()->mapToGlobal(QPoint(200, before + 4))
                                  : QPoint(-100, -100));
        const int shortRow = shown.rowRect(0).height();
        shown.setRows(rows(20));
        const int grown = shown.rowRect(0).height() - shortRow;
        ASSERT_GT(grown, 0);
        EXPECT_EQ(inView(3), c.overRow ? before : before + grown);

        // A row arriving on top moves the list as it always did.
        auto arrived = rows(20);
        arrived.insert(arrived.begin(), row("new"));
        const int scrolled = shown.verticalScrollBar()->value();
        shown.setRows(arrived);
        EXPECT_EQ(shown.verticalScrollBar()->value(), scrolled);
    }
}

TEST_F(DataTableTest, RowsAreBuiltOnlyAsTheyScrollIntoView) {
    table.setRows(rows(1000));
    EXPECT_GT(table.builtRowCount(), 0U);
    EXPECT_LT(table.builtRowCount(), 60U);
    EXPECT_EQ(table.rowWidget(999), nullptr);

    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_NE(table.rowWidget(999), nullptr);
    EXPECT_TRUE(table.rowWidget(999)->isVisible());
    EXPECT_EQ(table.rowWidget(999)->geometry(), table.rowRect(999));
    // Rows far above are hidden, not rebuilt later.
    ASSERT_NE(table.rowWidget(0), nullptr);
    EXPECT_FALSE(table.rowWidget(0)->isVisible());
    EXPECT_LT(table.builtRowCount(), 120U);
}

TEST_F(DataTableTest, RepublishingWithOneChangedRowTouchesOnlyThatRow) {
    auto published = rows(1000);
    table.setRows(published);
    const std::size_t built = table.builtRowCount();
    published[3].totals = "121 keys";
    table.setRows(published);
    EXPECT_EQ(table.lastUpdate().changed, 1U);
    EXPECT_EQ(table.lastUpdate().unchanged, built - 1);
    EXPECT_EQ(table.lastUpdate().created, 0U);
    EXPECT_EQ(table.lastUpdate().removed, 0U);
    EXPECT_EQ(table.builtRowCount(), built);
}

TEST_F(DataTableTest, DuplicateIdsKeepEveryRowAndDividersFollowTheLastId) {
    std::vector<TableRow> listed = {row("a"), row("b"), row("a")};
    listed[2].title = "Second a";
    table.setRows(listed);
    ASSERT_EQ(table.builtRowCount(), 3U);
    EXPECT_NE(table.rowWidget(0), table.rowWidget(2));
    EXPECT_EQ(table.rowWidget(2)->row().title, "Second a");
    EXPECT_GT(table.rowRect(2).top(), table.rowRect(1).top());
    // Expanding the second "a" leaves the first alone.
    toggleOf(table.rowWidget(2))->click();
    EXPECT_TRUE(table.isExpanded(2));
    EXPECT_FALSE(table.isExpanded(0));
    table.setRows(listed);
    EXPECT_EQ(table.lastUpdate().unchanged, 3U);
    EXPECT_TRUE(table.isExpanded(2));

    // No divider under a row whose id is the last row's.
    EXPECT_FALSE(table.hasDivider(0));
    EXPECT_TRUE(table.hasDivider(1));
    EXPECT_FALSE(table.hasDivider(2));
    table.setRows(rows(3));
    EXPECT_TRUE(table.hasDivider(0));
    EXPECT_TRUE(table.hasDivider(1));
    EXPECT_FALSE(table.hasDivider(2));
}

// A model that says what it changed: only those rows are touched, a row that leaves hands its
// widget to one that comes, and the result is what showing all rows anew gives. Edits that do
// not fit the rows shown (or a repeated id) fall back to showing all rows anew.
TEST_F(DataTableTest, PublishedEditsTouchOnlyTheirRowsAndEndAsAFullShowingWould) {
    using Edit = ListChange::Edit;
    auto published = rows(300);
    table.showRows(published);
    const std::size_t built = table.builtRowCount();
    DataTableRow* second = table.rowWidget(1);
    toggleOf(table.rowWidget(4))->click();
    ASSERT_TRUE(table.isExpanded(4));

    // A row on top, the third one gone, the fifth one changed, and one appended at the end.
    published.insert(published.begin(), row("new"));
    published.erase(published.begin() + 3);
    published[4].totals = "9 keys";
    published.push_back(row("last"));
    table.showRows(published, ListChange::edited({{Edit::Kind::inserted, 0, 1},
                                                  {Edit::Kind::removed, 3, 1},
                                                  {Edit::Kind::replaced, 4, 1},
                                                  {Edit::Kind::inserted, 300, 1}}));
    EXPECT_EQ(table.lastUpdate().removed, 1U);
    EXPECT_EQ(table.lastUpdate().changed, 1U);
    EXPECT_EQ(table.lastUpdate().created, 1U);
    EXPECT_EQ(table.builtRowCount(), built);
    EXPECT_EQ(table.rowWidget(2), second);
    EXPECT_TRUE(table.isExpanded(4));
    EXPECT_EQ(table.rowWidget(4)->row().totals, "9 keys");

    DataTable fresh(environment);
    fresh.resize(table.size());
    fresh.show();
    QApplication::processEvents();
    fresh.setRows(published);
    QApplication::processEvents();
    toggleOf(fresh.rowWidget(4))->click();
    for (std::size_t i = 0; i < published.size(); ++i) {
        ASSERT_EQ(table.rowRect(i), fresh.rowRect(i)) << i;
        ASSERT_EQ(table.hasDivider(i), fresh.hasDivider(i)) << i;
        if (table.rowWidget(i) != nullptr) {
            ASSERT_EQ(table.rowWidget(i)->row(), published[i]) << i;
            ASSERT_EQ(table.rowWidget(i)->geometry(), table.rowRect(i)) << i;
        }
    }

    // Rows appended alone: the row that was last gets its divider. An expanded row that
    // leaves gives a widget that comes back collapsed.
    toggleOf(table.rowWidget(0))->click();
    ASSERT_TRUE(table.isExpanded(0));
    published.push_back(row("after"));
    table.showRows(published, ListChange::appended(published.size() - 1, 1));
    EXPECT_TRUE(table.hasDivider(published.size() - 2));
    EXPECT_FALSE(table.hasDivider(published.size() - 1));
    published.erase(published.begin());
    published.insert(published.begin(), row("other"));
    table.showRows(published,
                   ListChange::edited({{Edit::Kind::removed, 0, 1}, {Edit::Kind::inserted, 0, 1}}));
    ASSERT_NE(table.rowWidget(0), nullptr);
    EXPECT_FALSE(table.isExpanded(0));
    EXPECT_FALSE(table.rowWidget(0)->isExpanded());
    EXPECT_EQ(table.rowRect(0).height(), table.rowRect(1).height());

    // An edit that repeats an id already shown, and one that does not fit the rows.
    published.insert(published.begin(), row("r7"));
    table.showRows(published, ListChange::edited({{Edit::Kind::inserted, 0, 1}}));
    EXPECT_EQ(table.rows().size(), published.size());
    EXPECT_NE(table.rowWidget(0), table.rowWidget(8));
    published.erase(published.begin());
    table.showRows(published, ListChange::edited({{Edit::Kind::removed, 5000, 1}}));
    EXPECT_EQ(table.rows().size(), published.size());
    fresh.setRows(published);
    QApplication::processEvents();
    for (std::size_t i = 1; i < published.size(); ++i) {
        ASSERT_EQ(table.rowRect(i), fresh.rowRect(i)) << i;
        ASSERT_EQ(table.hasDivider(i), fresh.hasDivider(i)) << i;
    }
}

TEST_F(DataTableTest, LoadMoreOnlyWhenGivenAndOnlyWhenClicked) {
    table.setRows(rows(30));
    EXPECT_EQ(table.loadMoreButton(), nullptr);
    int asked = 0;
    table.setOnLoadMore([&asked] { ++asked; });
    PushButton* button = table.loadMoreButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Load more"));
    // After the last row, centred.
    EXPECT_EQ(button->geometry().top(), table.rowRect(29).bottom() + 1 + 10);
    EXPECT_NEAR(button->geometry().center().x(), table.viewport()->width() / 2, 1);
    // Scrolling to the end never loads by itself.
    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(asked, 0);
    button->click();
    EXPECT_EQ(asked, 1);
    table.setOnLoadMore({});
    EXPECT_EQ(table.loadMoreButton(), nullptr);
}

TEST(DataTableRow, LinesAndPartsFollowWhatTheRowHolds) {
    FakeViewEnvironment environment;
    TableRow titleOnly;
    titleOnly.id = "t";
    titleOnly.title = "Screen locked";
    titleOnly.rowType = TableRowType::system;
    DataTableRow single(environment, titleOnly);
    single.resize(600, single.heightAt(600));
    const auto* block = single.findChild<QWidget*>(QStringLiteral("secondBlock"));
    EXPECT_TRUE(block == nullptr || block->isHidden());

    TableRow full = row("full");
    full.subtitle = "~/work";
    full.notice = InlineNotice{std::nullopt, "Titles hidden", "Grant access", [] {}};
    DataTableRow two(environment, full);
    two.resize(600, two.heightAt(600));
    two.show();
    QApplication::processEvents();
    EXPECT_GT(two.height(), single.height());
    for (const char* part : {"subtitle", "notice", "toggle", "strip", "totals"}) {
        const auto* widget = two.findChild<QWidget*>(QString::fromLatin1(part));
        ASSERT_NE(widget, nullptr) << part;
        EXPECT_FALSE(widget->isHidden()) << part;
    }
    // The second block starts under the title.
    const auto* title = two.findChild<QWidget*>(QStringLiteral("title"));
    const auto* subtitle = two.findChild<QWidget*>(QStringLiteral("subtitle"));
    EXPECT_EQ(subtitle->mapTo(&two, QPoint()).x(), title->mapTo(&two, QPoint()).x());
    EXPECT_EQ(subtitle->mapTo(&two, QPoint()).x(), DataTableRow::secondBlockIndent);

    // Republishing without the notice and subtitle hides them in place.
    full.notice.reset();
    full.subtitle.reset();
    EXPECT_EQ(two.setRow(full), ValueChange::changed);
    EXPECT_TRUE(two.findChild<QWidget*>(QStringLiteral("notice"))->isHidden());
    EXPECT_TRUE(two.findChild<QWidget*>(QStringLiteral("subtitle"))->isHidden());
    EXPECT_EQ(two.setRow(full), ValueChange::unchanged);
}

TEST(DataTableRow, ABadgeStaysAtTheSameDistanceFromTheEdgeWithOrWithoutActions) {
    FakeViewEnvironment environment;
    TableRow plain = row("p", false);
    TableRow acted = plain;
    acted.actions = {{"block", "Block \u201cMail\u201d", [] {}}};
    DataTableRow without(environment, plain);
    DataTableRow with(environment, acted);
    for (DataTableRow* widget : {&without, &with}) {
        widget->resize(600, widget->heightAt(600));
        widget->show();
    }
    QApplication::processEvents();
    const auto badgeRight = [](DataTableRow& widget) {
        const auto* badge = widget.findChild<QWidget*>(QStringLiteral("badge"));
        return badge->geometry().right();
    };
    EXPECT_EQ(badgeRight(without), badgeRight(with));
    EXPECT_TRUE(without.findChild<QWidget*>(QStringLiteral("actions"))->isHidden());
}

// Labels, badges and links keep the pixels they drew: a row that shows something else, or
// the same in another appearance, must paint what a row built for it paints.
TEST(DataTableRow, KeptPixelsFollowWhatTheRowShows) {
    FakeViewEnvironment environment;
    TableRow before = row("a");
    before.subtitle = "~/notes";
    TableRow after = before;
    after.title = "Build the release";
    after.duration = "1h 2m";
    after.subtitle = "~/release";
    after.totals = "9 keys";
    after.rowType = TableRowType::system;
    after.timestamp = morning + std::chrono::seconds(61);

    // At the screen's own scale, so that its paints and the renders share the kept pixels.
    const auto paint = [](DataTableRow& widget) {
        widget.resize(600, widget.heightAt(600));
        widget.show();
        QApplication::processEvents();
        return render(widget, widget.devicePixelRatioF(), Qt::white);
    };
    DataTableRow kept(environment, before);
    const QImage first = paint(kept);
    EXPECT_EQ(maxDifference(paint(kept), first), 0) << "painted twice";

    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<void(DataTableRow&)> prepare;
    };
    const std::vector<Step> steps = {
        {"new texts and kind", [&] { kept.setRow(after); }, {}},
        {"dark", [&] { environment.setAppearance(Appearance::dark); }, {}},
        {"another accent", [&] { environment.setAccent(Color::rgb8(200, 40, 90)); }, {}},
        {"expanded", [&] { kept.setExpanded(true); },
         [](DataTableRow& fresh) { fresh.setExpanded(true); }},
    };
    for (const Step& step : steps) {
        step.change();
        DataTableRow fresh(environment, after);
        if (step.prepare) {
            step.prepare(fresh);
        }
        const QImage expected = paint(fresh);
        const QImage shown = paint(kept);
        ASSERT_EQ(shown.size(), expected.size()) << step.what;
        EXPECT_EQ(maxDifference(shown, expected), 0) << step.what;
        EXPECT_GT(maxDifference(shown, first), 0) << step.what;
    }
}

TEST(DataTableRow, DetailsTakeTwoPairsALineWhileTheyFitAndOneOtherwise) {
    FakeViewEnvironment environment;
    DataTableRow widget(environment, row("d"), true);
    widget.resize(900, widget.heightAt(900));
    widget.show();
    QApplication::processEvents();
    auto* details = widget.findChild<DetailGrid*>(QStringLiteral("details"));
    ASSERT_NE(details, nullptr);
    ASSERT_FALSE(details->isHidden());
    EXPECT_EQ(details->arrangement(details->width()).columns, 2);
    const int wide = widget.heightAt(900);
    widget.resize(DataTableRow::secondBlockIndent + 120, widget.heightAt(220));
    QApplication::processEvents();
    EXPECT_EQ(details->arrangement(details->width()).columns, 1);
    EXPECT_GT(widget.heightAt(DataTableRow::secondBlockIndent + 120), wide);
}

TEST(DataTableRow, TheMenuAndAssistiveTechnologiesRunTheNewestActions) {
    FakeViewEnvironment environment;
    int blocked = 0;
    TableRow acted = row("a");
    acted.actions = {{"block", "Block \u201cMail\u201d", [&blocked] { blocked += 1; }},
                     {"off", "Stop recording titles", [] {}}};
    DataTableRow widget(environment, acted);
    // Republished with new callbacks: the row shows the same, runs the new ones.
    acted.actions[0].perform = [&blocked] { blocked += 10; };
    EXPECT_EQ(widget.setRow(acted), ValueChange::unchanged);

    auto* button = widget.findChild<QToolButton*>(QStringLiteral("actions"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Block and purge\u2026"));
    QMenu* menu = button->menu();
    Q_EMIT menu->aboutToShow();
    const auto entries = menu->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0]->isSeparator());
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Block and purge\u2026"));
    EXPECT_EQ(entries[2]->text(), QStringLiteral("Stop recording titles"));
    entries[1]->trigger();
    EXPECT_EQ(blocked, 10);

    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&widget);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->childCount(), 0);
    const QString name = element->text(QAccessible::Name);
    for (const char* part :
         {"9:41:07", "Session a", "12m", "App", "Activity over 2 minutes", "120 keys"}) {
        EXPECT_TRUE(name.contains(QString::fromUtf8(part))) << part << " in " << name.toStdString();
    }
    QAccessibleActionInterface* actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QStringLiteral("Show more")));
    actions->doAction(QStringLiteral("Block \u201cMail\u201d"));
    EXPECT_EQ(blocked, 20);
    actions->doAction(QStringLiteral("Show more"));
    EXPECT_TRUE(widget.isExpanded());
    EXPECT_TRUE(element->text(QAccessible::Name).contains(QStringLiteral("Keys 120")));
}

TEST(DataTableRow, TheTimeOfDayHasSecondsInTheLocalesOwnFormOnTheCalendarsClock) {
    const Date at = dateFromUnixSeconds(1'700'041'267 + 5 * 3600); // 14:41:07 UTC
    struct Case {
        const char* zone;
        const char* locale;
        QString text;
    };
    for (const Case& c : {Case{"UTC", "en_US", QStringLiteral("2:41:07\u202fPM")},
                          Case{"UTC", "C", QStringLiteral("2:41:07\u202fPM")},
                          Case{"UTC", "de_DE.UTF-8", QStringLiteral("14:41:07")},
                          Case{"Europe/Berlin", "de_DE", QStringLiteral("15:41:07")}}) {
        EXPECT_EQ(DataTableRow::timestampText(at, Calendar(c.zone), DisplayLocale(c.locale)),
                  c.text)
            << c.zone << " " << c.locale;
    }
}

TEST(MinuteActivityStrip, IsOneElementNamedAfterItsMinutes) {
    FakeViewEnvironment environment;
    MinuteActivityStrip strip(environment, {MinuteActivity(morning, 0.5)});
    EXPECT_EQ(strip.sizeHint(), QSize(5, 12));
    strip.setMinutes({});
    EXPECT_EQ(strip.sizeHint(), QSize(0, 12));
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&strip);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Activity over 0 minutes"));
}

} // namespace
} // namespace larkvale
