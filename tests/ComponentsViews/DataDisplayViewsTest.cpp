#include "Components/Palette.h"
#include "Components/SystemColor.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/AdaptiveGridLayout.h"
#include "Components/Views/AppIconGrid.h"
#include "Components/Views/AppIconImage.h"
#include "Components/Views/AppUsageList.h"
#include "Components/Views/DesktopAppIcons.h"
#include "Components/Views/ElidedLabel.h"
#include "Components/Views/FlowLayout.h"
#include "Components/Views/IconStatTile.h"
#include "Components/Views/LeadingRevealEffect.h"
#include "Components/Views/ListCard.h"
#include "Components/Views/MinuteActivityStrip.h"
#include "Components/Views/PurposeShareBar.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/RecommendationList.h"
#include "Components/Views/ShareBarList.h"
#include "Components/Views/Shimmer.h"
#include "Components/Views/StatTile.h"
#include "Components/Views/StatTileGrid.h"
#include "Rendering.h"
#include "Support/ComponentInputs.h"
#include "Support/TemporaryDirectory.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::morning;

/// A child of a fixed ideal size, for layout passes.
QWidget* block(int width, int height) {
    auto* widget = new QWidget;
    widget->setFixedSize(width, height);
    return widget;
}

/// Lays `host` out at `width` (its layout's height for that width) and returns its
/// children's frames.
std::vector<QRect> laidOut(QWidget& host, int width) {
    host.resize(width, std::max(1, host.layout()->heightForWidth(width)));
    host.layout()->activate();
    host.layout()->setGeometry(QRect(0, 0, width, host.height()));
    std::vector<QRect> frames;
    for (int i = 0; i < host.layout()->count(); ++i) {
        frames.push_back(host.layout()->itemAt(i)->widget()->geometry());
    }
    return frames;
}

TEST(AdaptiveGridLayout, ColumnsAndWidthsThroughALayoutPass) {
    struct Case {
        AdaptiveColumns columns;
        int width;
        std::vector<int> xs;
        std::vector<int> widths;
    };
    const AdaptiveColumns tiles{220, std::nullopt, 10};
    const AdaptiveColumns icons{84, 120, 8};
    const std::vector<Case> cases = {
        {tiles, 219, {0}, {219}},
        {tiles, 450, {0, 230}, {220, 220}},
        {tiles, 680, {0, 230, 460}, {220, 220, 220}},
        {icons, 400, {0, 102, 204, 306}, {94, 94, 94, 94}},
        // 93.6 wide: edges land where the fractions put them.
        {icons, 500, {0, 102, 203, 305, 406}, {94, 93, 94, 93, 94}},
        {icons, 150, {0}, {120}},
        {icons, 90, {0}, {90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        QWidget host;
        auto* grid = new AdaptiveGridLayout(c.columns, 16, &host);
        for (int i = 0; i < 6; ++i) {
            auto* cell = new QWidget;
            cell->setFixedHeight(30);
            grid->addWidget(cell);
        }
        const auto frames = laidOut(host, c.width);
        const std::size_t columns = c.xs.size();
        EXPECT_EQ(grid->fit(c.width).count, static_cast<int>(columns));
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].x(), c.xs[i % columns]) << "item " << i;
            EXPECT_EQ(frames[i].width(), c.widths[i % columns]) << "item " << i;
            EXPECT_EQ(frames[i].y(), static_cast<int>(i / columns) * (30 + 16)) << "item " << i;
        }
        const int lines = static_cast<int>((6 + columns - 1) / columns);
        EXPECT_EQ(grid->heightForWidth(c.width), lines * 30 + (lines - 1) * 16);
    }
}

TEST(FlowLayout, LinesThroughALayoutPass) {
    QWidget host;
    auto* flow = new FlowLayout(18, 8, &host);
    flow->addWidget(block(60, 10));
    flow->addWidget(block(30, 20));
    flow->addWidget(block(50, 14));
    flow->addWidget(block(140, 10));
    flow->addWidget(block(20, 10));
    // Unconstrained: one line as wide as its children.
    EXPECT_EQ(flow->sizeHint(), QSize(60 + 30 + 50 + 140 + 20 + 4 * 18, 20));

    const auto frames = laidOut(host, 100);
    EXPECT_EQ(frames[0], QRect(0, 0, 60, 10));
    // 60 + 18 + 30 = 108 > 100: a new line; 30 + 18 + 50 = 98 fits.
    EXPECT_EQ(frames[1], QRect(0, 18, 30, 20));
    // Centred on the line's middle.
    EXPECT_EQ(frames[2], QRect(48, 21, 50, 14));
    // Wider than the layout: alone on its line, overflowing; the next starts a new line.
    EXPECT_EQ(frames[3], QRect(0, 46, 140, 10));
    EXPECT_EQ(frames[4], QRect(0, 64, 20, 10));
    EXPECT_EQ(flow->heightForWidth(100), 74);
}

/// Background, track and bar colours of a strip, flat, at `scale`.
QImage stripImage(FakeViewEnvironment& environment, std::size_t count, double share,
                  int scale = 2) {
    std::vector<MinuteActivity> minutes;
    for (std::size_t i = 0; i < count; ++i) {
        minutes.emplace_back(morning + std::chrono::minutes(i), share);
    }
    MinuteActivityStrip strip(environment, minutes);
    strip.resize(strip.sizeHint());
    return render(strip, scale, Qt::white);
}

TEST(MinuteActivityStrip, SixtyMinutesKeepTheirGapsAndSixtyOneTouch) {
    FakeViewEnvironment environment;
    const QColor track =
        over(toQColor(ColorToken::named(SystemColor::quaternary), environment.theme()), Qt::white);
    const QColor fill = toQColor(Palette::activity, environment.theme());

    // 60 minutes: bars 61/60 wide, a one-point gap after each.
    const QImage sixty = stripImage(environment, 60, 0);
    EXPECT_EQ(sixty.deviceIndependentSize().toSize(), QSize(120, 12));
    EXPECT_COLOR_NEAR(pixelAt(sixty, {0.5, 6}), track, 2);
    EXPECT_COLOR_NEAR(pixelAt(sixty, {1.5, 6}), QColor(Qt::white), 16);
    // 61: no gaps, the strip is track all along.
    const QImage sixtyOne = stripImage(environment, 61, 0);
    for (const double x : {0.5, 1.5, 2.5, 60.25, 119.5}) {
        EXPECT_COLOR_NEAR(pixelAt(sixtyOne, {x, 6}), track, 8) << x;
    }
    // A share of 0.01 still shows a one-point sliver at the bottom.
    const QImage sliver = stripImage(environment, 1, 0.01);
    EXPECT_COLOR_NEAR(pixelAt(sliver, {2.5, 11.5}), fill, 2);
    EXPECT_COLOR_NEAR(pixelAt(sliver, {2.5, 10.5}), track, 2);
    const QImage full = stripImage(environment, 1, 1);
    EXPECT_COLOR_NEAR(pixelAt(full, {2.5, 0.25}), fill, 2);

    // Long strips at 1x: every pixel column is wholly one bar or wholly gap, never a blend
    // of the two that beats along the strip.
    for (const auto& [count, share] : {std::pair{60, 0.0}, {180, 0.0}, {180, 0.5}}) {
        SCOPED_TRACE(count);
        const QImage strip = stripImage(environment, count, share, 1);
        for (int x = 0; x < strip.width(); ++x) {
            const QColor pixel = strip.pixelColor(x, 2);
            EXPECT_TRUE(near(pixel, track, 2) || near(pixel, QColor(Qt::white), 2))
                << x << " " << pixel.name().toStdString();
        }
    }
}

TEST(ShareBarList, BarsAreTheirShareOfTheTrackAndRowsKeepTheirTexts) {
    FakeViewEnvironment environment;
    ShareBarList list(environment,
                      {{"a", "Build", "4h", 0.5, ColorToken::named(SystemColor::blue)},
                       {"b", "A label far too long for its one hundred and twenty points", "1h", 0,
                        ColorToken::named(SystemColor::orange)},
                       {"c", "Full", "8h", 1.7, ColorToken::named(SystemColor::green)}},
                      "Nothing yet");
    list.resize(500, list.sizeHint().height());
    list.show();
    QApplication::processEvents();
    const QImage image = render(list, 1, Qt::white);
    const QColor track = over(
        toQColor(ColorToken::named(SystemColor::tertiaryFill), environment.theme()), Qt::white);
    const QColor blue = toQColor(ColorToken::named(SystemColor::blue), environment.theme());
    const QColor green = toQColor(ColorToken::named(SystemColor::green), environment.theme());

    // The track: 500 less the label (120), the value (110) and two spacings of 10 = 250.
    const QWidget* bar = list.row("a")->findChild<QWidget*>(QStringLiteral("bar"));
    ASSERT_EQ(bar->width(), 250);
    const auto at = [&](const char* id, double fraction) {
        const QWidget* row = list.row(id);
        const QWidget* shareTrack = row->findChild<QWidget*>(QStringLiteral("bar"));
        const QPoint origin = shareTrack->mapTo(&list, QPoint());
        return pixelAt(image, {origin.x() + fraction * shareTrack->width(), origin.y() + 4.0});
    };
    EXPECT_COLOR_NEAR(at("a", 0.25), blue, 2);
    EXPECT_COLOR_NEAR(at("a", 0.75), track, 2);
    EXPECT_COLOR_NEAR(at("b", 0.1), track, 2);
    EXPECT_COLOR_NEAR(at("c", 0.98), green, 2);

    for (const char* id : {"a", "b", "c"}) {
        const auto* label = list.row(id)->findChild<ElidedLabel*>(QStringLiteral("label"));
        EXPECT_GE(label->height(), label->sizeHint().height()) << id;
        EXPECT_EQ(label->width(), ShareBarList::labelWidth);
        EXPECT_EQ(label->isElided(), std::string(id) == "b") << id;
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(list.row(id));
        EXPECT_EQ(element->childCount(), 0);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list.row("a"))->text(QAccessible::Name),
              QStringLiteral("Build, 4h"));

    // Without bars: only the message.
    EXPECT_EQ(list.setBars({}).removed, 3U);
    EXPECT_EQ(list.row("a"), nullptr);
}

TEST(PurposeShareBar, SegmentsSitWhereTheirFractionsPutThemOnceRevealed) {
    FakeViewEnvironment environment;
    QWidget window;
    auto* shares =
        new PurposeShareBar(environment,
                            {{std::nullopt, PurposeFill::of(Purpose::build), "Build", "3h", 0.99},
                             {std::nullopt, PurposeFill::of(Purpose::meet), "Meet", "2m", 0.01}},
                            &window);
    shares->setGeometry(0, 0, 300, 80);
    window.resize(300, 80);
    window.show();
    QApplication::processEvents();
    environment.advance(Seconds(1.1));
    QApplication::processEvents();
    const QImage image = render(window, 2, Qt::white);
    const QColor build =
        toQColor(Palette::color(PurposeFill::of(Purpose::build)), environment.theme());
    const QColor meet =
        toQColor(Palette::color(PurposeFill::of(Purpose::meet)), environment.theme());
    ASSERT_EQ(shares->bar().width(), 300);
    // 0 ... 295.02, a gap of 2, then the minimum 3 points clipped at 300.
    EXPECT_COLOR_NEAR(pixelAt(image, {150, 6}), build, 2);
    EXPECT_COLOR_NEAR(pixelAt(image, {294.5, 6}), build, 2);
    EXPECT_COLOR_NEAR(pixelAt(image, {296, 6}), QColor(Qt::white), 2);
    EXPECT_COLOR_NEAR(pixelAt(image, {298.25, 6}), meet, 2);

    // Legend chips: one element each, their dots hidden.
    QWidget* chip = shares->chip("Build");
    ASSERT_NE(chip, nullptr);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(chip);
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Build, 3h"));
    // Kept by id across updates.
    const auto again =
        shares->setEntries({{std::nullopt, PurposeFill::of(Purpose::build), "Build", "3h 10m", 0.9},
                            {std::nullopt, PurposeFill::unclear(), "Unclear", "20m", 0.1}});
    EXPECT_EQ(again, (Reconciliation{1, 1, 1}));
    EXPECT_EQ(shares->chip("Build"), chip);
}

TEST(PurposeShareBar, TheBarIsRevealedFromTheLeadingEdgeAfterItsDelay) {
    FakeViewEnvironment environment;
    QWidget window;
    auto* shares = new PurposeShareBar(
        environment, {{std::nullopt, PurposeFill::of(Purpose::build), "Build", "3h", 1}}, &window);
    shares->setGeometry(0, 0, 300, 80);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(shares->reveal().reveal().progress(), 0);
    environment.advance(Seconds(0.09));
    EXPECT_EQ(shares->reveal().reveal().progress(), 0);
    environment.advance(Seconds(0.5));
    EXPECT_GT(shares->reveal().reveal().progress(), 0);
    environment.advance(Seconds(0.6));
    EXPECT_EQ(shares->reveal().reveal().progress(), 1);
}

LeadingReveal& revealOf(QWidget* row) {
    auto* fill = row->findChild<QWidget*>(QStringLiteral("fill"));
    return static_cast<LeadingRevealEffect*>(fill->graphicsEffect())->reveal();
}

TEST(AppUsageList, BarsAreTheirFractionAndGrowInOneAfterAnother) {
    FakeViewEnvironment environment;
    QWidget window;
    std::vector<AppUsageRow> rows;
    for (const double fraction : {0.5, 0.02, 0.0, 1.4, -1.0, 0.25}) {
        rows.emplace_back("app" + std::to_string(rows.size()), std::nullopt, "App", std::nullopt,
                          PurposeFill::activity(), fraction, "1m");
    }
    auto* list = new AppUsageList(environment, rows, &window);
    // The track takes what the icon (28), the name (132), the duration (64) and three
    // spacings of 12 leave: 200 at 460.
    list->setGeometry(0, 0, 460, list->sizeHint().height());
    window.resize(460, list->height());
    window.show();
    QApplication::processEvents();
    const std::vector<int> widths = {100, 8, 8, 200, 8, 50};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QWidget* row = list->row(rows[i].id);
        ASSERT_EQ(row->findChild<QWidget*>(QStringLiteral("track"))->width(), 200);
        EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("fill"))->width(), widths[i]) << i;
        // The icon is decoration; the row is one element.
        EXPECT_TRUE(Accessibility::isHidden(*row->findChild<QWidget*>(QStringLiteral("icon"))));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(row)->childCount(), 0);
    }
    // Row 0 starts at 0.15 s, row 5 at 0.45 s.
    environment.advance(Seconds(0.14));
    EXPECT_EQ(revealOf(list->row("app0")).progress(), 0);
    environment.advance(Seconds(0.04));
    EXPECT_GT(revealOf(list->row("app0")).progress(), 0);
    environment.advance(Seconds(0.25)); // 0.43 s
    EXPECT_EQ(revealOf(list->row("app5")).progress(), 0);
    environment.advance(Seconds(0.04));
    EXPECT_GT(revealOf(list->row("app5")).progress(), 0);
    environment.advance(Seconds(0.9));
    EXPECT_EQ(revealOf(list->row("app5")).progress(), 1);
}

TEST(AppUsageList, UnderReduceMotionEveryBarShowsAtOnce) {
    FakeViewEnvironment environment;
    environment.setReduceMotion(true);
    QWidget window;
    auto* list = new AppUsageList(
        environment,
        {{std::nullopt, std::nullopt, "Mail", std::nullopt, PurposeFill::activity(), 0.5, "1m"},
         {std::nullopt, std::nullopt, "Web", "docs", PurposeFill::unclear(), 0.2, "2m"}},
        &window);
    list->setGeometry(0, 0, 460, list->sizeHint().height());
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(revealOf(list->row("Mail")).progress(), 1);
    EXPECT_EQ(revealOf(list->row("Web")).progress(), 1);
}

TEST(AppIconImage, TheDesktopsIconOrAPlaceholderTileKeepingProportions) {
    FakeViewEnvironment environment;
    const Support::TemporaryDirectory folder;
    const QString path = QString::fromStdString((folder.path() / "wide.png").string());
    QImage wide(40, 20, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(path));

    AppIconImage missing(environment, AppIconName{"no-such-icon-name-anywhere"}, 44);
    EXPECT_FALSE(missing.hasIcon());
    AppIconImage none(environment, std::nullopt, 44);
    EXPECT_FALSE(none.hasIcon());
    AppIconImage found(environment, AppIconName{path.toStdString()}, 44);
    ASSERT_TRUE(found.hasIcon());
    EXPECT_TRUE(Accessibility::isHidden(found));
    found.resize(44, 44);
    const QImage image = render(found, 2, Qt::white);
    // 40 × 20 fitted into 44: 44 × 22, centred.
    EXPECT_COLOR_NEAR(pixelAt(image, {22, 22}), QColor(Qt::red), 2);
    EXPECT_COLOR_NEAR(pixelAt(image, {22, 5}), QColor(Qt::white), 2);
    EXPECT_COLOR_NEAR(pixelAt(image, {22, 39}), QColor(Qt::white), 2);

    // The placeholder tile is inset by 8 % of the side.
    none.resize(44, 44);
    const QImage tile = render(none, 2, Qt::white);
    EXPECT_COLOR_NEAR(pixelAt(tile, {1.5, 22}), QColor(Qt::white), 2);
    EXPECT_FALSE(near(pixelAt(tile, {5, 22}), QColor(Qt::white), 2));
}

TEST(DesktopAppIcons, NamesAreLookedUpInTheIconThemeThenInPixmapFolders) {
    const Support::TemporaryDirectory folder;
    const auto write = [](const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
    };
    // A theme of our own, as a desktop entry's icon name would be found in it.
    const auto theme = folder.path() / "icons" / "larkvale-test";
    std::filesystem::create_directories(theme);
    {
        QFile index(QString::fromStdString((theme / "index.theme").string()));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=larkvale-test\nDirectories=48x48/apps\n\n"
                    "[48x48/apps]\nSize=48\nType=Fixed\n");
    }
    write(theme / "48x48" / "apps" / "org.example.Editor.png");
    write(folder.path() / "pixmaps" / "legacy-app.png");
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    QIcon::setThemeSearchPaths({QString::fromStdString((folder.path() / "icons").string())});
    QIcon::setThemeName(QStringLiteral("larkvale-test"));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(folder.path().string()));

    EXPECT_FALSE(DesktopAppIcons::icon(QStringLiteral("org.example.Editor")).isNull());
    // A stray extension is dropped, as desktop entries sometimes carry one.
    EXPECT_FALSE(DesktopAppIcons::icon(QStringLiteral("org.example.Editor.png")).isNull());
    EXPECT_FALSE(DesktopAppIcons::icon(QStringLiteral("legacy-app")).isNull());
    EXPECT_TRUE(DesktopAppIcons::icon(QStringLiteral("no-such-app")).isNull());
    EXPECT_TRUE(DesktopAppIcons::icon(QString()).isNull());
    // A name never reaches into folders.
    EXPECT_TRUE(DesktopAppIcons::icon(QStringLiteral("../pixmaps/legacy-app")).isNull());

    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
    qputenv("XDG_DATA_DIRS", dataDirs);
}

TEST(StatTile, TheBadgeKeepsItsTextAndTheCaptionGivesWay) {
    FakeViewEnvironment environment;
    StatTile tile(environment,
                  {"streak", "Active-day streak", "12 days",
                   "Since the third of November, the longest run this year", "Personal best"});
    tile.resize(260, tile.sizeHint().height());
    tile.show();
    QApplication::processEvents();
    auto* caption = tile.findChild<ElidedLabel*>(QStringLiteral("caption"));
    auto* badge = tile.findChild<HighlightBadge*>(QStringLiteral("highlight"));
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->width(), badge->sizeHint().width());
    EXPECT_TRUE(caption->isElided());
    EXPECT_EQ(badge->geometry().right(), tile.width() - 14 - 1);

    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&tile);
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_TRUE(element->text(QAccessible::Name).contains(QStringLiteral("12 days")));

    // Without a highlight the caption takes the whole line.
    tile.setModel({"streak", "Active-day streak", "12 days", "Since Monday", std::nullopt});
    QApplication::processEvents();
    EXPECT_TRUE(badge->isHidden());
    EXPECT_FALSE(caption->isElided());
}

TEST(StatTileGrid, AHeaderOnlyWithATitleAndTilesKeptById) {
    FakeViewEnvironment environment;
    StatTileGrid untitled(environment, std::nullopt, "A caption", {});
    EXPECT_TRUE(untitled.header().isHidden());
    StatTileGrid grid(environment, "Focus", "Last 7 days", {});
    EXPECT_FALSE(grid.header().isHidden());
    EXPECT_EQ(grid.grid().count(), 0);

    const StatTileModel a{"a", "A", "1", "", std::nullopt};
    const StatTileModel b{"b", "B", "2", "", std::nullopt};
    EXPECT_EQ(grid.setTiles({a, b}), (Reconciliation{2, 0, 0}));
    QWidget* first = grid.grid().itemAt(0)->widget();
    EXPECT_EQ(grid.setTiles({b, a}), (Reconciliation{0, 2, 0}));
    EXPECT_EQ(grid.grid().itemAt(1)->widget(), first);
    // Columns of at least 220 with 10 between.
    EXPECT_EQ(grid.grid().fit(450).count, 2);
}

TEST(IconStatTile, WhileLoadingTheValueIsRedactedTheCaptionHiddenAndItShimmers) {
    FakeViewEnvironment environment;
    IconStatTileModel model{
        "clock", "7h 12m", "Tracked", "From 9 to 5", ColorToken::named(SystemColor::blue), true};
    IconStatTile tile(environment, model);
    auto* value = tile.findChild<ElidedLabel*>(QStringLiteral("value"));
    auto* caption = tile.findChild<ElidedLabel*>(QStringLiteral("caption"));
    EXPECT_EQ(value->text(), QStringLiteral("00:00 AM"));
    EXPECT_TRUE(value->isRedacted());
    EXPECT_TRUE(caption->isHidden());
    EXPECT_TRUE(tile.shimmer().isActive());
    EXPECT_TRUE(Accessibility::isHidden(*tile.findChild<QWidget*>(QStringLiteral("badge"))));

    model.isPlaceholder = false;
    tile.setModel(model);
    EXPECT_EQ(value->text(), QStringLiteral("7h 12m"));
    EXPECT_FALSE(value->isRedacted());
    EXPECT_FALSE(caption->isHidden());
    EXPECT_FALSE(tile.shimmer().isActive());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&tile)->text(QAccessible::Name),
              QStringLiteral("7h 12m, Tracked, From 9 to 5"));
}

TEST(RecommendationList, ACardWithDividersBetweenRowsOrOneLineWithout) {
    FakeViewEnvironment environment;
    RecommendationList list(environment, {});
    EXPECT_TRUE(list.card().isHidden());

    list.setRecommendations({{"a", "Mornings", "Protect them."},
                             {"b", "Breaks", "Every 90 minutes."},
                             {"c", "Switches", "Fewer after lunch."}});
    EXPECT_FALSE(list.card().isHidden());
    EXPECT_TRUE(list.card().hasDivider(0));
    EXPECT_TRUE(list.card().hasDivider(1));
    EXPECT_FALSE(list.card().hasDivider(2));
    // An earlier item with the last item's id has no divider either.
    list.setRecommendations({{"c", "Switches", "Fewer after lunch."},
                             {"b", "Breaks", "Every 90 minutes."},
                             {"c", "Switches again", "Still."}});
    EXPECT_FALSE(list.card().hasDivider(0));
    EXPECT_TRUE(list.card().hasDivider(1));
    EXPECT_FALSE(list.card().hasDivider(2));
    EXPECT_NE(list.card().row(2), nullptr);
    list.setRecommendations({{"a", "One", "Only."}});
    EXPECT_FALSE(list.card().hasDivider(0));
}

} // namespace
} // namespace larkvale
