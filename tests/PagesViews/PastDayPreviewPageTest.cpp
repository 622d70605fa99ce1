#include "Pages/Views/PastDayPreviewPage.h"

#include "Algorithm/ShippedPurposeTable.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/AppIconGrid.h"
#include "Components/Views/AppUsageList.h"
#include "Components/Views/CountingTextView.h"
#include "Components/Views/DayRibbonView.h"
#include "Components/Views/ElidedLabel.h"
#include "Components/Views/EmptyState.h"
#include "Components/Views/IconStatTile.h"
#include "Components/Views/PurposeShareBar.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/Spinner.h"
#include "Components/Views/StatusLine.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextLabel.h"
#include "Pages/Views/PastDayPreviewLayout.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {
namespace {

using Kind = PastDayTile::Kind;
using Changes = std::optional<std::vector<FrontmostChange>>;

// Reads that answer only when the test says so.
class ScriptedReading final : public PastDayReading {
public:
    bool canReadFrontmostChanges() const override { return keepsSwitches; }
    void readSystemHistory(const DateInterval& window, HistoryDone done) override {
        windows.push_back(window);
        historyDone.push_back(std::move(done));
    }
    void readFrontmostChanges(const DateInterval&, ChangesDone done) override {
        changesDone.push_back(std::move(done));
    }

    bool keepsSwitches = true;
    std::vector<DateInterval> windows;
    std::vector<HistoryDone> historyDone;
    std::vector<ChangesDone> changesDone;
};

class OneIcon final : public ApplicationIcons {
public:
    std::optional<AppIconName> icon(std::string_view bundleIdentifier) const override {
        if (bundleIdentifier == "org.example.Editor") {
            return AppIconName{"accessories-text-editor"};
        }
        return std::nullopt;
    }
};

const PastDayApp editor("org.example.Editor", "Editor");
const PastDayApp terminal("org.example.Terminal", "Terminal");

Date seconds(Date date, double count) {
    return date + std::chrono::duration_cast<Date::duration>(Seconds(count));
}

class PastDayPreviewPageTest : public ::testing::Test {
protected:
    PastDayPreviewPageTest() {
        model = PastDayPreviewModel::make(
            reading, icons, [] { return shippedPurposeTable(); }, clock, mainQueue,
            Calendar("America/New_York"), Locale("en_US"));
        page.emplace(
            model, [this] { page->close(); }, [this] { ++closes; }, environment);
    }

    // Two hours of screen time, both applications opened.
    void answerHistory(bool screenOn = true, bool opened = true) {
        const DateInterval window = reading.windows.back();
        PastDayHistory read{window};
        if (screenOn) {
            read.displayOnIntervals = {{seconds(window.start, 3600), seconds(window.start, 10800)}};
        }
        if (opened) {
            read.openedApps = {editor, terminal};
        }
        reading.historyDone.back()(read);
    }

    void answerChanges(bool readable = true) {
        const DateInterval window = reading.windows.back();
        reading.changesDone.back()(readable ? Changes(std::vector<FrontmostChange>{
                                                  {seconds(window.start, 3600), editor},
                                                  {seconds(window.start, 7200), terminal}})
                                            : Changes());
    }

    std::vector<std::string> tileValues() const {
        std::vector<std::string> values;
        for (const Kind kind : {Kind::dayStarted, Kind::longestStretch, Kind::appSwitches,
                                Kind::appsOpened, Kind::video, Kind::screenSessions}) {
            if (IconStatTile* tile = page->tile(kind)) {
                values.push_back(tile->model().isPlaceholder ? "…" : tile->model().value);
            }
        }
        return values;
    }

    void expectLoading() const {
        EXPECT_TRUE(page->headline().isVisible());
        EXPECT_TRUE(page->headline().isPlaceholder());
        EXPECT_TRUE(page->ribbon().isVisible());
        EXPECT_TRUE(page->ribbon().ribbon().isLoading);
        EXPECT_TRUE(page->status().isVisible());
        EXPECT_EQ(page->status().label().text().toStdString(), PastDayPreviewModel::readingStatus);
        EXPECT_TRUE(page->status().spinner().isVisible());
        EXPECT_EQ(tileValues(), (std::vector<std::string>{"…", "…", "…", "…"}));
        EXPECT_FALSE(page->breakdown().isVisible());
    }

    ManualClock clock{dateFromUnixSeconds(1'749'650'000)};
    ManualMainQueue mainQueue{clock};
    ScriptedReading reading;
    OneIcon icons;
    FakeViewEnvironment environment;
    std::shared_ptr<PastDayPreviewModel> model;
    int closes = 0;
    std::optional<PastDayPreviewPage> page;
};

TEST_F(PastDayPreviewPageTest, ShowsLoadingThenTheSystemHistoryThenTheSwitches) {
    EXPECT_TRUE(reading.windows.empty());
    page->show();
    ASSERT_EQ(reading.windows.size(), 1U);
    expectLoading();

    answerHistory();
    EXPECT_FALSE(page->headline().isPlaceholder());
    EXPECT_EQ(page->headline().number()->value(), 7200);
    EXPECT_FALSE(page->ribbon().ribbon().isLoading);
    EXPECT_FALSE(page->ribbon().ribbon().segments.empty());
    EXPECT_TRUE(page->status().isVisible());
    EXPECT_TRUE(page->status().spinner().isVisible());
    // Only the switches are still being read.
    const std::vector<std::string> summarised = tileValues();
    ASSERT_EQ(summarised.size(), 4U);
    EXPECT_NE(summarised[0], "…");
    EXPECT_EQ(summarised[2], "…");
    EXPECT_FALSE(page->breakdown().isVisible());

    IconStatTile* switches = page->tile(Kind::appSwitches);
    answerChanges();
    EXPECT_FALSE(page->status().isVisible());
    EXPECT_EQ(page->tile(Kind::appSwitches), switches);
    EXPECT_EQ(switches->model().value, "1");
    EXPECT_EQ(switches->model().systemImage, "arrow.left.arrow.right");
    ASSERT_TRUE(page->breakdown().isVisible());
    EXPECT_TRUE(page->purposesSection().isVisible());
    EXPECT_FALSE(page->openedAppsSection().isVisible());
    EXPECT_NE(page->shareBar().chip("Build"), nullptr);
    EXPECT_NE(page->shareBar().chip("Unclear"), nullptr);
    // Rows by bundle identifier.
    QWidget* editorRow = page->appList().row("org.example.Editor");
    ASSERT_NE(editorRow, nullptr);
    ASSERT_NE(page->appList().row("org.example.Terminal"), nullptr);
    EXPECT_EQ(editorRow->findChild<ElidedLabel*>(QStringLiteral("duration"))->text(),
              QStringLiteral("1h"));
    EXPECT_EQ(page->layout().subtitleText().text().toStdString(), PastDayPreviewModel::subtitle);
}

TEST_F(PastDayPreviewPageTest, WithoutTimePerAppOrScreenTimeTheSlotsCollapse) {
    const struct {
        const char* name;
        bool keepsSwitches;
        bool screenOn;
        bool opened;
        bool showsFigures;
        Kind thirdTile;
        bool showsOpenedApps;
        std::optional<std::string_view> status;
    } cases[] = {
        {"switches unreadable", false, true, true, true, Kind::appsOpened, true,
         PastDayPreviewModel::unavailableStatus},
        {"switches unreadable, nothing opened", false, true, false, true, Kind::appsOpened, false,
         PastDayPreviewModel::unavailableStatus},
        {"no screen time", false, false, true, false, Kind::appsOpened, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reading.keepsSwitches = c.keepsSwitches;
        model = PastDayPreviewModel::make(
            reading, icons, [] { return shippedPurposeTable(); }, clock, mainQueue,
            Calendar("America/New_York"), Locale("en_US"));
        page.emplace(
            model, [] {}, [] {}, environment);
        page->show();
        answerHistory(c.screenOn, c.opened);
        answerChanges(false);
        QApplication::processEvents();

        EXPECT_EQ(page->headline().isVisible(), c.showsFigures);
        EXPECT_EQ(page->ribbon().isVisible(), c.showsFigures);
        EXPECT_EQ(tileValues().size(), c.showsFigures ? 4U : 0U);
        EXPECT_EQ(page->tile(c.thirdTile) != nullptr, c.showsFigures);
        EXPECT_EQ(page->tile(Kind::appSwitches), nullptr);
        EXPECT_EQ(page->status().isVisible(), c.status.has_value());
        if (c.status) {
            EXPECT_EQ(page->status().label().text().toStdString(), *c.status);
            // How the reading ended is not progress.
            EXPECT_FALSE(page->status().spinner().isVisible());
        }
        // An empty day says why in the breakdown's place.
        EXPECT_EQ(page->breakdown().isVisible(), c.showsOpenedApps || !c.showsFigures);
        EXPECT_EQ(page->nothingToReplay().isVisible(), !c.showsFigures);
        EXPECT_FALSE(page->purposesSection().isVisible());
        if (c.showsOpenedApps) {
            EXPECT_TRUE(page->openedAppsSection().isVisible());
            EXPECT_NE(page->iconGrid().cell("org.example.Editor"), nullptr);
            EXPECT_NE(page->iconGrid().cell("org.example.Terminal"), nullptr);
        }
        if (!c.showsFigures) {
            EXPECT_EQ(page->layout().subtitleText().text().toStdString(),
                      PastDayPreviewModel::emptySubtitle);
            // The hero's texts and the reason remain: the stats row takes no height.
            EXPECT_EQ(page->layout().section(2).height(), 0);
            EXPECT_FALSE(page->openedAppsSection().isVisible());
            EXPECT_EQ(page->nothingToReplay().title().text(), "Nothing to replay yet");
        }
    }
}

TEST_F(PastDayPreviewPageTest, SwitchesThatCannotBeReadTurnTheTileIntoADifferentOne) {
    page->show();
    answerHistory();
    IconStatTile* switches = page->tile(Kind::appSwitches);
    ASSERT_NE(switches, nullptr);
    answerChanges(false);
    EXPECT_EQ(page->tile(Kind::appSwitches), nullptr);
    IconStatTile* opened = page->tile(Kind::appsOpened);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->model().systemImage, "square.grid.2x2.fill");
    EXPECT_EQ(opened->model().value, "2");
    // Still third in the row.
    auto* row = qobject_cast<QBoxLayout*>(page->layout().section(2).layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->indexOf(opened), 2);
}

TEST_F(PastDayPreviewPageTest, GetStartedAndTheCloseControlBothEndThePageAndAShowingReloads) {
    page->show();
    answerHistory();
    answerChanges();
    ASSERT_TRUE(page->isVisible());

    QTest::mouseClick(&page->getStartedButton(), Qt::LeftButton);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(closes, 1);

    // A second showing reads the day again and starts from the loading display.
    page->show();
    ASSERT_EQ(reading.windows.size(), 2U);
    expectLoading();

    // The window's own close control: the page goes away just the same.
    page->close();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(reading.windows.size(), 2U);
}

} // namespace
} // namespace larkvale
