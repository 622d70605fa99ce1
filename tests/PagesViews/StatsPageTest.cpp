#include "Pages/Views/StatsPage.h"

#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/Charts.h"
#include "Components/Views/EmptyState.h"
#include "Components/Views/IconButton.h"
#include "Components/Views/PeriodNavigator.h"
#include "Components/Views/RangePicker.h"
#include "Components/Views/ShareBarList.h"
#include "Components/Views/StatTileGrid.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextLabel.h"
#include "PageViewTesting.h"
#include "Pages/PageModelFixtures.h"
#include "Pages/Views/PageSection.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace page_models;

// The stats page on the rig's week: 30 minutes today, 60 on Monday, 90 on Tuesday.
class StatsPageTest : public ::testing::Test {
protected:
    StatsPageTest()
        : model(StatsPageModel::create(rig.source(), rig.settings, rig.services())),
          page(std::make_unique<StatsPage>(model, environment)) {
        page->resize(900, 700);
    }

    void show() {
        page->show();
        settle();
    }

    std::string presentMinutes() const { return shownTiles(page->tiles(0)).at(0).value; }

    bool showsPlaceholder() const { return page->loadingState().isVisibleTo(page.get()); }

    bool showsSections() const {
        for (const PageSection* section : page->sections()) {
            if (!section->isVisibleTo(page.get())) {
                return false;
            }
        }
        return true;
    }

    QString label() const { return page->navigator().label().text(); }
    bool canGoForward() const { return page->navigator().forward().isEnabled(); }

    PageModelRig rig;
    FakeViewEnvironment environment;
    std::shared_ptr<StatsPageModel> model;
    std::unique_ptr<StatsPage> page;
};

TEST_F(StatsPageTest, TheFirstAppearanceComputesAndAHiddenPageWaits) {
    // Not yet on screen: nothing computed, the placeholder stands in.
    EXPECT_TRUE(showsPlaceholder());
    EXPECT_EQ(page->loadingState().title().text(), QStringLiteral("Loading stats"));
    EXPECT_EQ(page->loadingState().message().text(),
              QStringLiteral("Reading the days in this period."));

    show();
    EXPECT_FALSE(showsPlaceholder());
    ASSERT_TRUE(showsSections());
    QStringList titles;
    for (const PageSection* section : page->sections()) {
        titles << section->title().text();
    }
    EXPECT_EQ(titles, (QStringList{"Time", "Focus", "Habits", "Daily rhythm", "Modes", "Purposes",
                                   "Top apps"}));
    EXPECT_EQ(presentMinutes(), "30m");
    EXPECT_EQ(page->rhythm().chart().points, model->rhythm().value());
    EXPECT_EQ(shownTexts(page->bars(0)).count(QStringLiteral("Typing")), 1);
    EXPECT_EQ(label(), QStringLiteral("Today"));
    EXPECT_FALSE(canGoForward());

    // Hidden, the page stops following today; shown again, it catches up once.
    page->hide();
    rig.today.assign(minutes(at(2025, 3, 12, 9), 45));
    rig.deliver();
    EXPECT_EQ(presentMinutes(), "30m");
    show();
    EXPECT_EQ(presentMinutes(), "45m");

    // A page that goes while on screen leaves the model hidden.
    page.reset();
    rig.today.assign(minutes(at(2025, 3, 12, 9), 50));
    rig.deliver();
    EXPECT_EQ(model->sections().value().time.at(0).value, "45m");
}

TEST_F(StatsPageTest, TheControlsStayUsableWhileThePeriodIsRead) {
    show();
    const RangePicker& picker = page->picker();
    ASSERT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.segment(2).text(), QStringLiteral("1m"));
    EXPECT_EQ(picker.chosen(), 0);

    picker.segment(1).click(); // 1w
    EXPECT_EQ(model->range().value(), TrendRange::week);
    EXPECT_EQ(label(), QStringLiteral("This week"));
    EXPECT_TRUE(showsPlaceholder());
    for (const PageSection* section : page->sections()) {
        EXPECT_FALSE(section->isVisibleTo(page.get()));
    }
    EXPECT_TRUE(page->picker().isVisibleTo(page.get()));
    EXPECT_TRUE(page->navigator().back().isEnabled());

    // Stepping back while the week is read, then forward again.
    page->navigator().back().click();
    EXPECT_EQ(label(), QStringLiteral("Last week"));
    EXPECT_TRUE(canGoForward());
    page->navigator().forward().click();
    EXPECT_EQ(label(), QStringLiteral("This week"));
    EXPECT_FALSE(canGoForward());

    rig.settle();
    EXPECT_FALSE(showsPlaceholder());
    EXPECT_TRUE(showsSections());
    EXPECT_EQ(presentMinutes(), "3h");
    EXPECT_EQ(picker.chosen(), 1);
}

TEST_F(StatsPageTest, APeriodWithoutMinutesShowsEveryEmptyText) {
    rig.today.assign({});
    rig.deliver();
    show();

    const std::array grids = {&StatsSections::time, &StatsSections::focus, &StatsSections::habits};
    for (std::size_t grid = 0; grid < grids.size(); ++grid) {
        const auto tiles = shownTiles(page->tiles(grid));
        EXPECT_FALSE(tiles.empty());
        EXPECT_EQ(tiles, model->sections().value().*grids[grid]);
    }
    EXPECT_EQ(presentMinutes(), "0m");
    EXPECT_EQ(page->rhythm().chart().emptyOverlay(), "No activity recorded yet");
    const std::array<QString, 3> messages = {QStringLiteral("No activity recorded yet."),
                                             QStringLiteral("No known purposes yet."),
                                             QStringLiteral("No apps recorded yet.")};
    for (std::size_t list = 0; list < messages.size(); ++list) {
        EXPECT_EQ(shownTexts(page->bars(list)), QStringList{messages[list]});
    }
}

} // namespace
} // namespace larkvale
