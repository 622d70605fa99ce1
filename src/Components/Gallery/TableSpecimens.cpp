// Sample values for the data table, minute strip, stat tiles, share bars, app usage list,
// icon grid and recommendation list.
#include "Components/AppUsage.h"
#include "Components/Gallery/Specimen.h"
#include "Components/Gallery/SpecimenParts.h"
#include "Components/MinuteActivity.h"
#include "Components/Palette.h"
#include "Components/ShareBar.h"
#include "Components/StatTileModel.h"
#include "Components/TableRow.h"
#include "Components/TextStyle.h"
#include "Components/Views/AppIconGrid.h"
#include "Components/Views/AppUsageList.h"
#include "Components/Views/DataTable.h"
#include "Components/Views/DataTableRow.h"
#include "Components/Views/IconStatTile.h"
#include "Components/Views/LinkButton.h"
#include "Components/Views/MinuteActivityStrip.h"
#include "Components/Views/PurposeShareBar.h"
#include "Components/Views/RecommendationList.h"
#include "Components/Views/ShareBarList.h"
#include "Components/Views/StatTileGrid.h"
#include "Components/Views/TextLabel.h"
#include "Core/Recommendation.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace larkvale {

namespace {

// 09:41:07 UTC, a morning the samples share.
const Date morning = dateFromUnixSeconds(1'700'041'267);

// A width and the height the content needs at it: the gallery's adjustSize() measures
// wrapping content at its one-line width.
QWidget* fixedWidth(QWidget* widget, int width) {
    widget->setFixedWidth(width);
    widget->setFixedHeight(widget->heightForWidth(width));
    return widget;
}

/// `count` minutes of a made-up session: busy stretches, a pause, a few idle minutes.
std::vector<MinuteActivity> minutes(int count, int seed = 0) {
    std::vector<MinuteActivity> result;
    for (int i = 0; i < count; ++i) {
        const double wave = 0.55 + 0.45 * std::sin((i + seed) * 0.7);
        const double share = (i + seed) % 9 == 4 ? 0 : ((i + seed) % 13 == 6 ? 0.01 : wave);
        result.emplace_back(morning + std::chrono::minutes(i), share);
    }
    return result;
}

std::vector<TableRow> tableRows() {
    const auto at = [](int secondsEarlier) {
        return morning - std::chrono::seconds(secondsEarlier);
    };
    const std::vector<RowAction> actions = {
        {"block-app", "Block \u201cSafari\u201d", [] {}},
        {"titles-off", "Stop recording window titles", [] {}},
    };
    std::vector<TableRow> rows;
    TableRow session;
    session.id = "s1";
    session.timestamp = at(0);
    session.title = "Xcode";
    session.subtitle = "Larkvale \u2014 DataTable.swift \u2014 Edited";
    session.duration = "24m";
    session.rowType = TableRowType::app;
    session.activity = minutes(24);
    session.totals = "1,204 keys \u00b7 318 clicks";
    session.details = {{"Purpose", "Build"},
                       {"Keystrokes", "1,204"},
                       {"Clicks", "318"},
                       {"Scroll", "42 events"},
                       {"Focus", "Deep"}};
    session.actions = actions;
    rows.push_back(session);

    TableRow untitled;
    untitled.id = "s2";
    untitled.timestamp = at(1'520);
    untitled.title = "Firefox";
    untitled.notice = InlineNotice{"eye.slash", "Titles hidden", "Grant access", [] {}};
    untitled.duration = "1h 02m";
    untitled.activity = minutes(62, 3);
    untitled.totals = "2,870 keys";
    untitled.details = {{"Purpose", "Research"}, {"Keystrokes", "2,870"}, {"Clicks", "911"}};
    untitled.actions = actions;
    rows.push_back(untitled);

    TableRow window;
    window.id = "e1";
    window.timestamp = at(1'600);
    window.title = "Terminal \u2014 cmake --build --preset default";
    window.rowType = TableRowType::window;
    window.subtitle = "~/work/larkvale";
    window.actions = actions;
    rows.push_back(window);

    TableRow detailsOnly;
    detailsOnly.id = "s3";
    detailsOnly.timestamp = at(2'400);
    detailsOnly.title = "Slack";
    detailsOnly.duration = "7m";
    detailsOnly.details = {{"Purpose", "Communicate"}, {"Messages", "12"}};
    rows.push_back(detailsOnly);

    TableRow short_;
    short_.id = "s4";
    short_.timestamp = at(3'000);
    short_.title = "Calendar";
    short_.duration = "2m";
    short_.activity = minutes(2, 1);
    rows.push_back(short_);

    TableRow system;
    system.id = "e2";
    system.timestamp = at(3'300);
    system.title = "Screen locked";
    system.rowType = TableRowType::system;
    rows.push_back(system);
    return rows;
}

/// The data table, its second row expanded once it is on screen.
QWidget* dataTable(FakeViewEnvironment& environment) {
    auto* table = new DataTable(environment);
    table->setRows(tableRows());
    table->setOnLoadMore([] {});
    table->resize(720, 440);
    table->setMinimumSize(720, 440);
    QTimer::singleShot(0, table, [table] {
        if (DataTableRow* row = table->rowWidget(0)) {
            if (auto* toggle = row->findChild<LinkButton*>(QStringLiteral("toggle"))) {
                toggle->click();
            }
        }
    });
    return table;
}

QWidget* minuteStrips(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 8);
    for (const int count : {0, 1, 5, 20, 21, 60, 61, 180}) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        auto* label = specimen::caption(environment, QStringLiteral("%1 min").arg(count));
        label->setFixedWidth(56);
        line->addWidget(label);
        line->addWidget(new MinuteActivityStrip(environment, minutes(count)), 0, Qt::AlignVCenter);
        line->addStretch(1);
        layout->addLayout(line);
    }
    widget->setMinimumWidth(240);
    return widget;
}

QWidget* statTiles(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 18);
    layout->addWidget(
        new StatTileGrid(environment, "Focus", "Last 7 days",
                         {
                             {"focus-time", "Focus time", "18h 40m", "2h 40m a day", std::nullopt},
                             {"longest", "Longest session", "1h 52m", "Tuesday", "Personal best"},
                             {"streak", "Active-day streak", "12 days",
                              "Since 3 November, the longest run this year by far", "Best"},
                             {"switches", "App switches", "41 / hour", "", std::nullopt},
                         }));
    layout->addWidget(
        new StatTileGrid(environment, std::nullopt, "Caption without a title",
                         {{"one", "Untitled grid", "3", "tiles only", std::nullopt}}));
    return fixedWidth(widget, 720);
}

QWidget* iconStatTiles(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    IconStatTileModel tracked{"clock",
                              "7h 12m",
                              "Tracked yesterday",
                              "From 8:55 AM to 6:20 PM",
                              ColorToken::named(SystemColor::blue),
                              false};
    IconStatTileModel first{"sunrise.fill",
                            "8:55 AM",
                            "First activity",
                            std::nullopt,
                            ColorToken::named(SystemColor::orange),
                            false};
    IconStatTileModel long_{"hourglass",
                            "1,234,567,890 keystrokes",
                            "Shrinks before it is cut",
                            std::nullopt,
                            ColorToken::named(SystemColor::purple),
                            false};
    IconStatTileModel loading{"moon.fill",
                              "",
                              "Last activity",
                              "hidden while loading",
                              ColorToken::named(SystemColor::indigo),
                              true};
    for (const auto& model : {tracked, first, long_, loading}) {
        auto* tile = new IconStatTile(environment, model);
        tile->setFixedSize(180, 128);
        layout->addWidget(tile);
    }
    return widget;
}

QWidget* shareBars(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 18);
    layout->addWidget(new ShareBarList(
        environment,
        {
            {"build", "Build", "4h 10m", 1.0, Palette::color(PurposeFill::of(Purpose::build))},
            {"communicate", "Communicate", "1h 45m", 0.42,
             Palette::color(PurposeFill::of(Purpose::communicate))},
            {"research", "A purpose with a label far too long for its column", "38m", 0.15,
             Palette::color(PurposeFill::of(Purpose::research))},
            {"none", "Nothing", "0m", 0, Palette::activity},
        },
        "No purposes in this period."));
    layout->addWidget(new ShareBarList(environment, {}, "No applications in this period."));
    layout->addWidget(new PurposeShareBar(
        environment,
        {
            {std::nullopt, PurposeFill::of(Purpose::build), "Build", "3h 20m", 0.46},
            {std::nullopt, PurposeFill::of(Purpose::communicate), "Communicate", "1h 10m", 0.16},
            {std::nullopt, PurposeFill::of(Purpose::research), "Research", "58m", 0.13},
            {std::nullopt, PurposeFill::unclear(), "Unclear", "1h 05m", 0.15},
            {std::nullopt, PurposeFill::of(Purpose::meet), "Meet", "40m", 0.09},
            {std::nullopt, PurposeFill::of(Purpose::admin), "Admin", "6m", 0.01},
            {std::nullopt, PurposeFill::of(Purpose::learn), "Learn", "0m", 0},
        }));
    return fixedWidth(widget, 520);
}

QWidget* appUsage(FakeViewEnvironment& environment) {
    // Offscreen there is no desktop to name an icon theme: show the one Debian installs.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 18);
    layout->addWidget(new AppUsageList(
        environment, {
                         {std::nullopt, AppIconName{"utilities-terminal"}, "Terminal",
                          "cmake, git, vim", PurposeFill::of(Purpose::build), 1.0, "3h 02m"},
                         {std::nullopt, AppIconName{"web-browser"}, "Web browser", std::nullopt,
                          PurposeFill::of(Purpose::research), 0.55, "1h 40m"},
                         {std::nullopt, AppIconName{"no-such-icon-anywhere"}, "Unknown app",
                          "no icon found", PurposeFill::unclear(), 0.3, "55m"},
                         {std::nullopt, std::nullopt, "An application with a long name",
                          std::nullopt, PurposeFill::activity(), 0.02, "3m"},
                     }));
    layout->addWidget(new AppIconGrid(
        environment, {
                         {std::nullopt, AppIconName{"utilities-terminal"}, "Terminal"},
                         {std::nullopt, AppIconName{"web-browser"}, "Web browser"},
                         {std::nullopt, std::nullopt, "Mail"},
                         {std::nullopt, std::nullopt, "A very long application name"},
                         {std::nullopt, AppIconName{"accessories-text-editor"}, "Text Editor"},
                     }));
    return fixedWidth(widget, 520);
}

QWidget* recommendations(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 18);
    layout->addWidget(new RecommendationList(
        environment,
        {
            {"mornings", "Protect your mornings",
             "Your longest focus sessions start before 10 AM. Keep meetings out of that "
             "window and let the deep work happen there."},
            {"switching", "Fewer switches after lunch",
             "App switches double between 1 PM and 3 PM."},
            {"breaks", "Take a break every 90 minutes", "Sessions past 90 minutes lose focus."},
        }));
    layout->addWidget(new RecommendationList(environment, {}));
    return fixedWidth(widget, 520);
}

// Past every reveal: the last app usage bar starts at 0.33 s and takes 0.9 s.
void afterReveals(FakeViewEnvironment& environment) {
    environment.advance(Seconds(2));
}

} // namespace

std::vector<Specimen> tableSpecimens() {
    return {
        {"data-table", dataTable, {}},
        {"minute-strip", minuteStrips, {}},
        {"stat-tiles", statTiles, {}},
        {"icon-stat-tiles", iconStatTiles, {}},
        {"share-bars", shareBars, afterReveals},
        {"app-usage", appUsage, afterReveals},
        {"recommendations", recommendations, {}},
    };
}

} // namespace larkvale
