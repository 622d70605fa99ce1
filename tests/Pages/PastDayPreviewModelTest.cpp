#include "Pages/PastDayPreviewModel.h"

#include "Algorithm/ShippedPurposeTable.h"
#include "PagesFixtures.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace larkvale {
namespace {

using namespace pages_fixtures;
using Kind = PastDayTile::Kind;
using Changes = std::optional<std::vector<FrontmostChange>>;

// Reads that answer only when the test says so.
class ScriptedReading final : public PastDayReading {
public:
    struct HistoryRead {
        DateInterval window;
        HistoryDone done;
    };
    struct ChangesRead {
        DateInterval window;
        ChangesDone done;
    };

    bool canReadFrontmostChanges() const override { return keepsSwitches; }
    void readSystemHistory(const DateInterval& window, HistoryDone done) override {
        historyReads.push_back({window, std::move(done)});
    }
    void readFrontmostChanges(const DateInterval& window, ChangesDone done) override {
        changesReads.push_back({window, std::move(done)});
    }

    bool keepsSwitches = true;
    std::vector<HistoryRead> historyReads;
    std::vector<ChangesRead> changesReads;
};

class CountingIcons final : public ApplicationIcons {
public:
    std::optional<AppIconName> icon(std::string_view bundleIdentifier) const override {
        ++asked[std::string(bundleIdentifier)];
        if (bundleIdentifier == "org.example.Editor") {
            return AppIconName{"accessories-text-editor"};
        }
        return std::nullopt;
    }

    mutable std::map<std::string, int> asked;
};

const PastDayApp terminal("org.example.Terminal", "Terminal");

class PastDayPreviewModelTest : public ::testing::Test {
protected:
    std::shared_ptr<PastDayPreviewModel> makeModel() {
        auto made = PastDayPreviewModel::make(
            reading, icons, [] { return shippedPurposeTable(); }, clock, mainQueue, newYork(),
            Locale("en_US"));
        connection = made->display().changed.connect(
            [this](const PastDayPreviewDisplay& shown) { shown_.push_back(shown); });
        return made;
    }

    // Two hours of screen time inside the window that ends at `now`.
    PastDayHistory history(const DateInterval& window) const {
        PastDayHistory read{window};
        read.displayOnIntervals = {{seconds(window.start, 3600), seconds(window.start, 3 * 3600)}};
        read.openedApps = {editorApp, terminal};
        return read;
    }

    Changes changes(const DateInterval& window) const {
        return std::vector<FrontmostChange>{{seconds(window.start, 3600), editorApp},
                                            {seconds(window.start, 2 * 3600), terminal}};
    }

    const std::vector<PastDayPreviewDisplay>& shown() const { return shown_; }

    Date now = at(2025, 6, 11, 14, 7);
    ManualClock clock{now};
    ManualMainQueue mainQueue{clock};
    ScriptedReading reading;
    CountingIcons icons;
    Connection connection;

private:
    std::vector<PastDayPreviewDisplay> shown_;
};

void expectLoading(const PastDayPreviewDisplay& shown, const DateInterval& window) {
    EXPECT_EQ(shown.window, window);
    EXPECT_TRUE(shown.isLoadingSystemHistory);
    EXPECT_FALSE(shown.isEmpty);
    EXPECT_EQ(shown.statusText, std::string(PastDayPreviewModel::readingStatus));
    EXPECT_TRUE(shown.isStatusInProgress);
    EXPECT_TRUE(shown.ribbonSegments.empty());
    EXPECT_EQ(shown.axisLabels.back().date, window.end);
    EXPECT_EQ(shown.nightIntervals.size(), 1U);
    ASSERT_EQ(shown.tiles.size(), 4U);
    for (const PastDayTile& tile : shown.tiles) {
        EXPECT_TRUE(tile.isPlaceholder);
    }
    EXPECT_TRUE(std::holds_alternative<PastDayPreviewDisplay::Hidden>(shown.breakdown));
}

TEST_F(PastDayPreviewModelTest, ALoadShowsLoadingThenTheSystemHistoryThenTheAppSwitches) {
    const auto model = makeModel();
    const DateInterval madeWindow{seconds(now, -86400), now};
    expectLoading(model->display().value(), madeWindow);
    EXPECT_TRUE(reading.historyReads.empty());

    // Whichever read answers first, the switches are shown only with the system history.
    for (const bool changesFirst : {false, true}) {
        SCOPED_TRACE(changesFirst ? "switches answer first" : "system history answers first");
        clock.advance(Seconds(60));
        const std::size_t before = shown().size();
        const std::size_t reads = reading.historyReads.size();
        model->load();
        const DateInterval window{seconds(clock.now(), -86400), clock.now()};
        ASSERT_EQ(shown().size(), before + 1);
        expectLoading(shown().back(), window);
        ASSERT_EQ(reading.historyReads.size(), reads + 1);
        ASSERT_EQ(reading.changesReads.size(), reads + 1);
        EXPECT_EQ(reading.historyReads.back().window, window);
        EXPECT_EQ(reading.changesReads.back().window, window);

        if (changesFirst) {
            reading.changesReads.back().done(changes(window));
            EXPECT_EQ(shown().size(), before + 1);
        }
        reading.historyReads.back().done(history(window));
        ASSERT_GE(shown().size(), before + 2);
        const PastDayPreviewDisplay& summarised = shown()[before + 1];
        EXPECT_FALSE(summarised.isLoadingSystemHistory);
        EXPECT_EQ(summarised.screenTime, Seconds(7200));
        EXPECT_EQ(summarised.statusText, std::string(PastDayPreviewModel::readingStatus));
        EXPECT_TRUE(summarised.isStatusInProgress);
        EXPECT_TRUE(summarised.tiles[2].isPlaceholder);
        EXPECT_FALSE(summarised.tiles[0].isPlaceholder);
        EXPECT_TRUE(std::holds_alternative<PastDayPreviewDisplay::Hidden>(summarised.breakdown));
        // Without switches the ribbon only knows the screen was on.
        ASSERT_FALSE(summarised.ribbonSegments.empty());
        EXPECT_TRUE(summarised.ribbonSegments.front().help.starts_with("Screen on"));

        if (!changesFirst) {
            EXPECT_EQ(shown().size(), before + 2);
            reading.changesReads.back().done(changes(window));
        }
        ASSERT_EQ(shown().size(), before + 3);
        const PastDayPreviewDisplay& final = shown().back();
        EXPECT_EQ(final, model->display().value());
        EXPECT_FALSE(final.statusText);
        EXPECT_EQ(final.tiles[2],
                  (PastDayTile{Kind::appSwitches, "1", "App switches", "about every 120 min"}));
        const auto* purposes = std::get_if<PastDayPreviewDisplay::Purposes>(&final.breakdown);
        ASSERT_NE(purposes, nullptr);
        ASSERT_EQ(purposes->apps.size(), 2U);
        EXPECT_EQ(purposes->apps[0].duration, "1h");
        EXPECT_TRUE(final.ribbonSegments.front().help.starts_with("Editor"));
    }
}

TEST_F(PastDayPreviewModelTest, OnlyTheNewestLoadPublishes) {
    const auto model = makeModel();
    model->load();
    const DateInterval firstWindow = reading.historyReads[0].window;
    clock.advance(Seconds(30));
    model->load();
    const DateInterval window = reading.historyReads[1].window;
    ASSERT_EQ(shown().size(), 2U);

    // The first load's reads still answer; nothing of them reaches the display.
    reading.historyReads[0].done(history(firstWindow));
    reading.changesReads[0].done(changes(firstWindow));
    EXPECT_EQ(shown().size(), 2U);

    reading.changesReads[1].done(changes(window));
    reading.historyReads[1].done(history(window));
    ASSERT_EQ(shown().size(), 4U);
    EXPECT_EQ(shown().back().window, window);

    // A third load made after the second finished ignores late answers of the second.
    model->load();
    reading.historyReads[1].done(history(window));
    EXPECT_EQ(shown().size(), 5U);
}

TEST_F(PastDayPreviewModelTest, AnswersAfterTheModelIsGoneAreDropped) {
    auto model = makeModel();
    model->load();
    const DateInterval window = reading.historyReads[0].window;
    model.reset();
    reading.historyReads[0].done(history(window));
    reading.changesReads[0].done(changes(window));
    EXPECT_EQ(shown().size(), 1U);
}

TEST_F(PastDayPreviewModelTest, WithoutTimePerAppTheOpenedAppsOrNothingIsShown) {
    using Breakdown = PastDayPreviewDisplay::Breakdown;
    using OpenedApps = PastDayPreviewDisplay::OpenedApps;
    const OpenedApps both{
        {{editorApp.bundleIdentifier, "Editor"}, {terminal.bundleIdentifier, "Terminal"}}};
    const std::string unavailable(PastDayPreviewModel::unavailableStatus);
    const struct {
        const char* name;
        bool screenOn;
        bool opened;
        Changes changes;
        PastDayTile switches;
        std::optional<std::string> status;
        Breakdown breakdown;
    } cases[] = {
        // The usual case on this desktop: no switch history is kept.
        {"switches unreadable",
         true,
         true,
         std::nullopt,
         {Kind::appsOpened, "2", "Apps opened"},
         unavailable,
         both},
        {"switches unreadable, nothing opened",
         true,
         false,
         std::nullopt,
         {Kind::appsOpened, "0", "Apps opened"},
         unavailable,
         PastDayPreviewDisplay::Hidden{}},
        {"switches read but none in the window",
         true,
         true,
         std::vector<FrontmostChange>{},
         {Kind::appSwitches, "0", "App switches"},
         std::nullopt,
         both},
        {"no screen time",
         false,
         true,
         std::nullopt,
         {Kind::appsOpened, "2", "Apps opened"},
         std::nullopt,
         PastDayPreviewDisplay::Hidden{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A system without a switch history says so from the start.
        reading.keepsSwitches = c.changes.has_value();
        const std::string loading(reading.keepsSwitches
                                      ? PastDayPreviewModel::readingStatus
                                      : PastDayPreviewModel::readingWithoutSwitchesStatus);
        const auto model = makeModel();
        EXPECT_EQ(model->display().value().statusText, loading);
        model->load();
        EXPECT_EQ(model->display().value().statusText, loading);
        const DateInterval window = reading.historyReads.back().window;
        PastDayHistory read = history(window);
        if (!c.screenOn) {
            read.displayOnIntervals.clear();
        }
        if (!c.opened) {
            read.openedApps.clear();
        }
        reading.historyReads.back().done(read);
        const PastDayPreviewDisplay summarised = model->display().value();
        reading.changesReads.back().done(c.changes);
        const PastDayPreviewDisplay& final = model->display().value();

        EXPECT_EQ(final.tiles[2], c.switches);
        EXPECT_EQ(final.statusText, c.status);
        // How the reading ended is no progress.
        EXPECT_FALSE(final.isStatusInProgress);
        EXPECT_EQ(final.breakdown, c.breakdown);
        const std::string_view subtitle =
            c.screenOn ? PastDayPreviewModel::subtitle : PastDayPreviewModel::emptySubtitle;
        for (const PastDayPreviewDisplay* each : {&summarised, &final}) {
            EXPECT_EQ(each->isEmpty, !c.screenOn);
            EXPECT_EQ(each->subtitle, subtitle);
        }
        if (!c.screenOn) {
            EXPECT_FALSE(summarised.statusText);
            EXPECT_TRUE(
                std::holds_alternative<PastDayPreviewDisplay::Hidden>(summarised.breakdown));
        }
    }
}

TEST_F(PastDayPreviewModelTest, IconsAreLookedUpOncePerIdentifierMissesIncluded) {
    const auto model = makeModel();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(model->icon("org.example.Editor"), AppIconName{"accessories-text-editor"});
        EXPECT_EQ(model->icon("org.example.Unknown"), std::nullopt);
    }
    EXPECT_EQ(icons.asked,
              (std::map<std::string, int>{{"org.example.Editor", 1}, {"org.example.Unknown", 1}}));
}

} // namespace
} // namespace larkvale
