#include "Pages/Views/PastDayPreviewLayout.h"

#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/TextBlock.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace larkvale {
namespace {

constexpr int headlineHeight = 50;
constexpr int ribbonHeight = 70;
constexpr int statusHeight = 16;
constexpr int breakdownBlockHeight = 200;
constexpr int topPadding = 52;

QWidget* block(int height, int width = 0) {
    auto* made = new QWidget;
    made->setFixedHeight(height);
    if (width > 0) {
        made->setFixedWidth(width);
    }
    return made;
}

// Slots of plain blocks of known heights; a slot left out builds nothing.
struct Plan {
    bool ribbon = true;
    bool status = true;
    std::vector<int> tileHeights{90, 120, 90, 90};
    bool breakdown = true;
    int breakdownHeight = breakdownBlockHeight;
};

std::unique_ptr<PastDayPreviewLayout> makeLayout(const ViewEnvironment& environment,
                                                 const Plan& plan,
                                                 std::vector<QWidget*>* tiles = nullptr) {
    PastDayPreviewLayout::Slots slots;
    slots.headline = [] { return block(headlineHeight, 120); };
    if (plan.ribbon) {
        slots.ribbon = [] { return block(ribbonHeight); };
    }
    if (plan.status) {
        slots.status = [] { return block(statusHeight, 200); };
    }
    slots.stats = [&](QBoxLayout& row) {
        for (const int height : plan.tileHeights) {
            auto* tile = new QWidget;
            tile->setMinimumHeight(height);
            row.addWidget(tile);
            if (tiles != nullptr) {
                tiles->push_back(tile);
            }
        }
    };
    if (plan.breakdown) {
        slots.breakdown = [&] { return block(plan.breakdownHeight); };
    }
    slots.footerNote = [] { return block(32, 300); };
    slots.footerAction = [](ControlSize) { return block(32, 110); };
    auto made = std::make_unique<PastDayPreviewLayout>(environment, QStringLiteral("WELCOME"),
                                                       QStringLiteral("Your day"),
                                                       QStringLiteral("One line."), slots);
    made->show();
    QApplication::processEvents();
    return made;
}

// A section's top and height inside the scrolling content.
struct Frame {
    int top;
    int height;
    bool operator==(const Frame&) const = default;
};

Frame frame(const PastDayPreviewLayout& layout, int order) {
    const QWidget& section = layout.section(order);
    // A hidden section keeps whatever geometry it last had.
    return {section.geometry().top(), section.isHidden() ? 0 : section.geometry().height()};
}

TEST(PastDayPreviewLayout, SectionsOfNoHeightTakeNeitherRoomNorGap) {
    FakeViewEnvironment environment;
    const struct {
        const char* name;
        Plan plan;
        int ribbonBlockHeight;
    } cases[] = {
        {"everything", {}, ribbonHeight + 12 + statusHeight},
        {"no status", {.status = false}, ribbonHeight},
        // No 12-point gap above a status standing alone.
        {"status only", {.ribbon = false}, statusHeight},
        {"neither ribbon nor status", {.ribbon = false, .status = false}, 0},
        {"no breakdown", {.breakdown = false}, ribbonHeight + 12 + statusHeight},
        {"empty stats row and breakdown",
         {.tileHeights = {}, .breakdown = false},
         ribbonHeight + 12 + statusHeight},
        // A slot measuring exactly 0 counts as empty.
        {"breakdown of no height", {.breakdownHeight = 0}, ribbonHeight + 12 + statusHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = makeLayout(environment, c.plan);
        const Frame hero = frame(*layout, 0);
        EXPECT_EQ(hero.top, topPadding);
        EXPECT_GE(hero.height, headlineHeight);

        int bottom = hero.top + hero.height;
        const Frame ribbon = frame(*layout, 1);
        EXPECT_EQ(ribbon.height, c.ribbonBlockHeight);
        if (ribbon.height > 0) {
            EXPECT_EQ(ribbon.top, bottom + 36);
            bottom = ribbon.top + ribbon.height;
        }
        const Frame stats = frame(*layout, 2);
        const bool hasTiles = !c.plan.tileHeights.empty();
        EXPECT_EQ(stats.height, hasTiles ? 120 : 0);
        if (hasTiles) {
            EXPECT_EQ(stats.top, bottom + 28);
            bottom = stats.top + stats.height;
        }
        const Frame breakdown = frame(*layout, 3);
        const bool hasBreakdown = c.plan.breakdown && c.plan.breakdownHeight > 0;
        EXPECT_EQ(breakdown.height, hasBreakdown ? c.plan.breakdownHeight : 0);
        if (hasBreakdown) {
            EXPECT_EQ(breakdown.top, bottom + 36);
            bottom = breakdown.top + breakdown.height;
        }
        // The content ends 32 points below the last visible section, plus the footer's room.
        const QWidget& content = *layout->scrollArea().widget();
        EXPECT_EQ(content.heightForWidth(content.width()), bottom + 32 + layout->footer().height());
        // Every section spans the padded width.
        EXPECT_EQ(layout->section(1).geometry().left(), 40);
        EXPECT_EQ(layout->section(1).width(), content.width() - 80);
    }
}

TEST(PastDayPreviewLayout, TilesShareTheRowAndTakeTheTallestHeight) {
    FakeViewEnvironment environment;
    std::vector<QWidget*> tiles;
    const auto layout = makeLayout(environment, {.tileHeights = {60, 140, 80}}, &tiles);
    ASSERT_EQ(tiles.size(), 3U);
    for (QWidget* tile : tiles) {
        EXPECT_EQ(tile->height(), 140);
        EXPECT_NEAR(tile->width(), tiles[0]->width(), 1);
    }
    EXPECT_EQ(tiles[1]->x() - tiles[0]->geometry().right() - 1, 12);
}

TEST(PastDayPreviewLayout, ALongTitleWrapsInItsColumnAndTheHeadlineStaysAtTheBottom) {
    FakeViewEnvironment environment;
    PastDayPreviewLayout::Slots slots;
    QWidget* headline = nullptr;
    slots.headline = [&] { return headline = block(headlineHeight, 120); };
    PastDayPreviewLayout layout(environment, QStringLiteral("WELCOME"),
                                QStringLiteral("A title long enough to need three lines or more "
                                               "in a column of this width"),
                                QStringLiteral("One line."), slots);
    layout.show();
    QApplication::processEvents();
    const TextBlock& title = layout.titleText();
    EXPECT_LE(title.width(), 360);
    EXPECT_GE(title.height(), 3 * 30);
    const QWidget& hero = layout.section(0);
    EXPECT_EQ(headline->geometry().bottom(), layout.subtitleText().geometry().bottom());
    EXPECT_EQ(headline->geometry().right(), hero.width() - 1);
}

TEST(PastDayPreviewLayout, ContentScrollsUnderThePinnedFooterAndEndsAboveIt) {
    FakeViewEnvironment environment;
    const auto layout = makeLayout(environment, {.breakdownHeight = 900});
    const QWidget& footer = layout->footer();
    EXPECT_EQ(footer.geometry().bottom(), layout->height() - 1);
    EXPECT_EQ(footer.width(), layout->rect().width());
    // The content runs under the footer: the scroll area fills the whole window.
    EXPECT_EQ(layout->scrollArea().geometry(), layout->rect());

    // The bar that shows ends above the footer and scrolls the content.
    QScrollBar& bar = layout->scrollIndicator();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.geometry().bottom() + 1, footer.geometry().top());
    ASSERT_GT(bar.maximum(), 0);
    EXPECT_EQ(bar.maximum(), layout->scrollArea().verticalScrollBar()->maximum());
    bar.setValue(bar.maximum());
    QApplication::processEvents();
    const QWidget& breakdown = layout->section(3);
    const int breakdownBottom = breakdown.mapTo(layout.get(), QPoint(0, breakdown.height())).y();
    EXPECT_EQ(breakdownBottom + 32, footer.geometry().top());
}

TEST(PastDayPreviewLayout, SectionsComeInOneAfterAnotherOnceOnly) {
    FakeViewEnvironment environment;
    const auto layout = makeLayout(environment, {});
    for (int order = 0; order < PastDayPreviewLayout::sectionCount; ++order) {
        EXPECT_EQ(layout->entranceProgress(order), 0) << order;
    }
    environment.advance(Seconds(0.2));
    std::vector<double> shown;
    for (int order = 0; order < PastDayPreviewLayout::sectionCount; ++order) {
        shown.push_back(layout->entranceProgress(order));
    }
    // Hero first; each later section behind the one before it, the breakdown not begun.
    EXPECT_GT(shown[0], shown[1]);
    EXPECT_GT(shown[1], shown[2]);
    EXPECT_GT(shown[2], 0);
    EXPECT_EQ(shown[3], 0);

    environment.advance(Seconds(0.6));
    for (int order = 0; order < PastDayPreviewLayout::sectionCount; ++order) {
        EXPECT_EQ(layout->entranceProgress(order), 1) << order;
        EXPECT_FALSE(layout->section(order).graphicsEffect()->isEnabled()) << order;
    }

    // Hidden and shown again, a section does not replay its entrance.
    layout->hide();
    layout->show();
    QApplication::processEvents();
    EXPECT_EQ(layout->entranceProgress(0), 1);
}

TEST(PastDayPreviewLayout, UnderReduceMotionEverySectionIsInPlaceOnTheFirstFrame) {
    FakeViewEnvironment still({.reduceMotion = true});
    const auto layout = makeLayout(still, {});
    for (int order = 0; order < PastDayPreviewLayout::sectionCount; ++order) {
        EXPECT_EQ(layout->entranceProgress(order), 1) << order;
    }

    // And it draws just as the animated window does once its entrance is over.
    FakeViewEnvironment moving;
    const auto animated = makeLayout(moving, {});
    moving.advance(Seconds(1));
    auto image = [](QWidget& widget) {
        QImage made(widget.size(), QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::white);
        QPainter painter(&made);
        widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        return made;
    };
    EXPECT_EQ(image(*layout), image(*animated));
    // While a section is still coming in, it draws differently.
    FakeViewEnvironment starting;
    const auto entering = makeLayout(starting, {});
    starting.advance(Seconds(0.1));
    EXPECT_NE(image(*entering), image(*animated));
}

} // namespace
} // namespace larkvale
