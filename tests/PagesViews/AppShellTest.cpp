// The main window's shell: its page vocabulary, the sidebar's selection rules and the
// centred detail column, offscreen.
#include "Pages/Views/AppShell.h"

#include "Components/Binding.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/TextLabel.h"
#include "Components/Views/WindowTitle.h"
#include "Pages/Views/LayoutModule.h"
#include "Pages/Views/NavigationItem.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

TEST(LayoutModule, DescribesTheShellAndEveryLayoutOneLineAnItem) {
    EXPECT_EQ(LayoutModule::name, "Layout");
    EXPECT_EQ(LayoutModule::publicSurface.size(), 39u);
    EXPECT_TRUE(LayoutModule::publicSurface.front().starts_with("windowTitle"));
    for (const auto line : LayoutModule::publicSurface) {
        EXPECT_TRUE(!line.empty() && (line.front() != ' ' || line.starts_with("    "))) << line;
    }
}

TEST(NavigationItem, NamesTitlesAndSymbolsFollowTheDeclaredOrder) {
    struct Case {
        NavigationItem item;
        std::string_view rawValue, title, systemImage;
    };
    const Case cases[] = {
        {NavigationItem::activity, "activity", "Activity", "waveform.path.ecg"},
        {NavigationItem::trends, "trends", "Trends", "chart.line.uptrend.xyaxis"},
        {NavigationItem::stats, "stats", "Stats", "chart.bar.doc.horizontal"},
        {NavigationItem::settings, "settings", "Settings", "gearshape"},
        {NavigationItem::account, "account", "Account", "person.crop.circle"},
    };
    ASSERT_EQ(NavigationItems::allCases.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.rawValue);
        EXPECT_EQ(NavigationItems::allCases[i], c.item);
        EXPECT_EQ(NavigationItems::rawValue(c.item), c.rawValue);
        EXPECT_EQ(NavigationItems::title(c.item), c.title);
        EXPECT_EQ(NavigationItems::systemImage(c.item), c.systemImage);
        EXPECT_EQ(NavigationItems::fromRawValue(c.rawValue), c.item);
    }
    for (const std::string_view other : {"Account", "", "activity ", "ACTIVITY"}) {
        EXPECT_EQ(NavigationItems::fromRawValue(other), std::nullopt) << other;
    }
    EXPECT_EQ(NavigationItems::sidebarItems.size(), 4U);
    EXPECT_EQ(std::count(NavigationItems::sidebarItems.begin(), NavigationItems::sidebarItems.end(),
                         NavigationItem::account),
              0);
}

struct ShellFixture {
    FakeViewEnvironment environment;
    State<NavigationItem> selection{NavigationItem::activity};
    QLabel* footer = new QLabel(QStringLiteral("Signed out"));
    QLabel* banner = new QLabel(QStringLiteral("Banner"));
    QLabel* content = new QLabel(QStringLiteral("Page"));
    AppShell shell{environment, selection.binding(), footer, banner, content};

    ShellFixture() {
        banner->setFixedHeight(40);
        shell.resize(1000, 600);
        shell.show();
    }

    std::vector<NavigationItem> checkedRows() const {
        std::vector<NavigationItem> checked;
        for (const NavigationItem item : NavigationItems::sidebarItems) {
            if (shell.sidebarRow(item).isChecked()) {
                checked.push_back(item);
            }
        }
        return checked;
    }

    // Whether the account button's rounded highlight is drawn: a pixel inside its edge,
    // left of the footer, is tinted only then.
    QColor accountBackdrop() {
        const QImage image = shell.grab().toImage();
        const QAbstractButton& button = shell.accountButton();
        const QPoint probe = button.mapTo(&shell, QPoint(4, button.height() / 2));
        return image.pixelColor(probe * image.devicePixelRatio());
    }
};

TEST(AppShell, TheSidebarAndTheAccountButtonFollowTheSelection) {
    ShellFixture fixture;
    const QColor plain = fixture.accountBackdrop();
    EXPECT_EQ(fixture.shell.sidebarSelection(), NavigationItem::activity);
    EXPECT_EQ(fixture.checkedRows(), std::vector{NavigationItem::activity});
    EXPECT_FALSE(fixture.shell.accountButton().isChecked());

    // The account button selects Account: no row is highlighted, the button is.
    QTest::mouseClick(&fixture.shell.accountButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.selection.value(), NavigationItem::account);
    EXPECT_EQ(fixture.shell.sidebarSelection(), std::nullopt);
    EXPECT_TRUE(fixture.checkedRows().empty());
    EXPECT_TRUE(fixture.shell.accountButton().isChecked());
    EXPECT_NE(fixture.accountBackdrop(), plain);

    // A click on the footer's own text is the button's click too.
    QTest::mouseClick(&fixture.shell.sidebarRow(NavigationItem::stats), Qt::LeftButton);
    EXPECT_EQ(fixture.selection.value(), NavigationItem::stats);
    QTest::mouseClick(fixture.footer, Qt::LeftButton);
    EXPECT_EQ(fixture.selection.value(), NavigationItem::account);

    // From Account, a row selects its page; a deselection changes nothing.
    QTest::mouseClick(&fixture.shell.sidebarRow(NavigationItem::trends), Qt::LeftButton);
    EXPECT_EQ(fixture.selection.value(), NavigationItem::trends);
    EXPECT_EQ(fixture.checkedRows(), std::vector{NavigationItem::trends});
    EXPECT_FALSE(fixture.shell.accountButton().isChecked());
    EXPECT_EQ(fixture.accountBackdrop(), plain);
    fixture.shell.setSidebarSelection(std::nullopt);
    QTest::mouseClick(&fixture.shell.sidebarRow(NavigationItem::trends), Qt::LeftButton);
    EXPECT_EQ(fixture.selection.value(), NavigationItem::trends);
    EXPECT_EQ(fixture.checkedRows(), std::vector{NavigationItem::trends});

    // The owner changes the page itself (the Activity page's link to Settings).
    fixture.selection.set(NavigationItem::settings);
    EXPECT_EQ(fixture.checkedRows(), std::vector{NavigationItem::settings});
    EXPECT_EQ(fixture.shell.accountButton().accessibleName(), QStringLiteral("Account"));
    EXPECT_EQ(fixture.shell.sidebarRow(NavigationItem::stats).accessibleName(),
              QStringLiteral("Stats"));
}

// A screen reader toggles the sidebar's checkable buttons rather than clicking them.
TEST(AppShell, AScreenReadersToggleSelectsAPageAndNeverLeavesNoneSelected) {
    ShellFixture fixture;
    const auto toggle = [](QAbstractButton& button) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    for (int round = 0; round < 2; ++round) {
        toggle(fixture.shell.accountButton());
        EXPECT_EQ(fixture.selection.value(), NavigationItem::account) << round;
        EXPECT_TRUE(fixture.shell.accountButton().isChecked()) << round;
        EXPECT_TRUE(fixture.checkedRows().empty()) << round;
    }
    for (int round = 0; round < 2; ++round) {
        toggle(fixture.shell.sidebarRow(NavigationItem::stats));
        EXPECT_EQ(fixture.selection.value(), NavigationItem::stats) << round;
        EXPECT_EQ(fixture.checkedRows(), std::vector{NavigationItem::stats}) << round;
        EXPECT_FALSE(fixture.shell.accountButton().isChecked()) << round;
    }
}

TEST(AppShell, TheBannerStaysAtMost900WideAndCentredWhileThePageSpansTheColumn) {
    ShellFixture fixture;
    EXPECT_EQ(fixture.shell.windowTitle().label().text(), QStringLiteral("Larkvale Time Tracker"));
    struct Case {
        int shellWidth;
        int bannerWidth;
    };
    const int chrome = AppShell::sidebarWidth + 1;
    for (const Case c : {Case{chrome + 1400, 900 - 48}, Case{chrome + 901, 900 - 48},
                         Case{chrome + 700, 700 - 48}}) {
        SCOPED_TRACE(c.shellWidth);
        fixture.shell.resize(c.shellWidth, 600);
        QApplication::processEvents();
        const QWidget& column = fixture.shell.detailColumn();
        const QRect inShell(column.mapTo(&fixture.shell, QPoint(0, 0)), column.size());
        const int detailWidth = c.shellWidth - chrome;
        EXPECT_EQ(inShell.left(), chrome);
        EXPECT_EQ(inShell.width(), detailWidth);
        // The banner stands above the page, centred, inset 24 from the sides of its width.
        const QRect banner(fixture.banner->mapTo(&column, QPoint(0, 0)), fixture.banner->size());
        const QRect content(fixture.content->mapTo(&column, QPoint(0, 0)), fixture.content->size());
        EXPECT_EQ(banner.width(), c.bannerWidth);
        EXPECT_EQ(banner.left(), (detailWidth - c.bannerWidth) / 2);
        EXPECT_EQ(banner.top(), 16);
        EXPECT_EQ(content.top(), banner.bottom() + 1);
        EXPECT_EQ(content.width(), column.width());
        EXPECT_EQ(content.bottom(), column.height() - 1);
    }

    // Without a banner the page takes the column's full height, padding and all.
    fixture.banner->hide();
    QApplication::processEvents();
    EXPECT_EQ(fixture.content->mapTo(&fixture.shell.detailColumn(), QPoint(0, 0)).y(), 0);
    fixture.banner->show();
    QApplication::processEvents();
    EXPECT_GT(fixture.content->mapTo(&fixture.shell.detailColumn(), QPoint(0, 0)).y(), 40);
}

} // namespace
} // namespace larkvale
