#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/TextLabel.h"
#include "PageViewTesting.h"
#include "Pages/Views/CentredContent.h"
#include "Pages/Views/ChartSection.h"
#include "Pages/Views/PageSection.h"
#include "Pages/Views/StatsPageLayout.h"
#include "Pages/Views/TrendsPageLayout.h"

#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

/// A block of a fixed size, as a picker or a navigator is.
QWidget* fixed(int width, int height) {
    auto* widget = new QWidget;
    widget->setFixedSize(width, height);
    return widget;
}

/// A block as wide as it is given, as a chart or a tile grid is.
QWidget* wide(int height) {
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    return widget;
}

class StatsTrendsLayouts : public ::testing::Test {
protected:
    FakeViewEnvironment environment;
};

TEST_F(StatsTrendsLayouts, StatsFrameKeepsItsColumnToContentWidthWithTheScrollBarAtTheEdge) {
    struct Case {
        int width;
        int sectionHeight;
        int left;
    };
    // A page as wide as content keeps to its leading edge; a wider one centres the column
    // of at most 900 (its padding included), whether or not the page scrolls.
    for (const Case c : {Case{700, 40, 24}, Case{1400, 40, 24 + 250}, Case{1400, 2000, 24 + 250}}) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, sections " << c.sectionHeight);
        QWidget* picker = fixed(120, 24);
        QWidget* navigator = fixed(170, 20);
        QWidget* narrow = fixed(200, c.sectionHeight);
        QWidget* chart = wide(100);
        StatsPageLayout layout(picker, navigator, {narrow, chart});
        layout.resize(c.width, 600);
        layout.show();
        settle();
        const QWidget& column = layout.column();
        const bool scrolls = layout.verticalScrollBar()->isVisible();
        EXPECT_EQ(scrolls, c.sectionHeight > 600);
        if (scrolls) {
            const QScrollBar& bar = *layout.verticalScrollBar();
            EXPECT_EQ(bar.mapTo(&layout, QPoint(bar.width() - 1, 0)).x(), c.width - 1);
        }

        EXPECT_EQ(frameIn(*picker, column).topLeft(), QPoint(c.left, 20));
        const QRect nav = frameIn(*navigator, column);
        EXPECT_EQ(nav.left(), c.left + 120 + 12);
        EXPECT_EQ(nav.center().y(), frameIn(*picker, column).center().y());

        const QRect first = frameIn(*narrow, column);
        EXPECT_EQ(first.topLeft(), QPoint(c.left, 20 + 24 + 28));
        const QRect second = frameIn(*chart, column);
        EXPECT_EQ(second.left(), c.left);
        EXPECT_EQ(second.width(), std::min(layout.viewport()->width(), 900) - 48);
        EXPECT_EQ(second.top(), first.bottom() + 1 + 28);
    }
}

TEST(CentredContent, MarginsShareWhatIsLeftOverAndGiveTheScrollBarItsShare) {
    struct Case {
        int pageWidth;
        int inset;
        CentredContent::Margins margins;
    };
    for (const Case c :
         {Case{600, 0, {24, 24}}, Case{900, 0, {24, 24}}, Case{901, 0, {24, 25}},
          Case{1300, 0, {224, 224}}, Case{1300, 15, {224, 209}}, Case{910, 15, {29, 24}},
          Case{1301, 0, {224, 225}}, Case{600, 15, {24, 24}}}) {
        EXPECT_EQ(CentredContent::margins(c.pageWidth, c.inset, 24), c.margins)
            << c.pageWidth << " wide, " << c.inset << " inset";
    }
}

TEST_F(StatsTrendsLayouts, TallSectionsScrollTogetherWithTheControls) {
    QWidget* picker = fixed(120, 24);
    QWidget* last = wide(400);
    StatsPageLayout layout(picker, fixed(170, 20), {wide(400), wide(400), last});
    layout.resize(700, 300);
    layout.show();
    settle();

    QScrollBar& bar = *layout.verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    // Content ends 20 below the last section.
    EXPECT_EQ(layout.column().height(), frameIn(*last, layout.column()).bottom() + 1 + 20);

    bar.setValue(bar.maximum());
    settle();
    EXPECT_LT(picker->mapTo(layout.viewport(), QPoint(0, 0)).y(), 0);
    EXPECT_EQ(last->mapTo(layout.viewport(), QPoint(0, last->height())).y(),
              layout.viewport()->height() - 20);
}

TEST_F(StatsTrendsLayouts, ABlockThatGrowsLaterIsNotSqueezed) {
    // Text wrapping to its width, as tiles and share bars arriving later do.
    auto* grows = new QLabel(QStringLiteral("Short"));
    grows->setWordWrap(true);
    QWidget* last = wide(100);
    StatsPageLayout layout(fixed(120, 24), fixed(170, 20), {grows, last});
    layout.resize(500, 300);
    layout.show();
    settle();
    EXPECT_EQ(layout.verticalScrollBar()->maximum(), 0);

    grows->setText(QStringLiteral("A long line of words. ").repeated(100));
    settle();
    EXPECT_EQ(grows->height(), grows->heightForWidth(grows->width()));
    EXPECT_EQ(layout.column().height(), frameIn(*last, layout.column()).bottom() + 1 + 20);
    EXPECT_EQ(layout.verticalScrollBar()->maximum(),
              layout.column().height() - layout.viewport()->height());
}

TEST_F(StatsTrendsLayouts, ChartSectionPutsThePickerAfterTheTitleAndTheNavigatorAtTheEnd) {
    QWidget* picker = fixed(150, 24);
    QWidget* navigator = fixed(170, 20);
    QWidget* chart = wide(180);
    ChartSection section(environment, QStringLiteral("Purpose"), picker, navigator, chart);
    section.resize(800, section.sizeHint().height());
    section.show();
    settle();

    const QRect title = frameIn(section.title(), section);
    EXPECT_EQ(section.title().text(), QStringLiteral("Purpose"));
    EXPECT_EQ(title.left(), 0);
    EXPECT_EQ(frameIn(*picker, section).left(), title.right() + 1 + 12);
    EXPECT_EQ(frameIn(*navigator, section).right(), 799);
    for (const QWidget* control : {static_cast<QWidget*>(&section.title()), navigator}) {
        EXPECT_EQ(frameIn(*control, section).center().y(), frameIn(*picker, section).center().y());
    }
    EXPECT_EQ(frameIn(*chart, section), QRect(0, 24 + 10, 800, 180));
}

TEST_F(StatsTrendsLayouts, PageSectionTitlesItsContent) {
    QWidget* content = wide(50);
    PageSection section(environment, QStringLiteral("Habits"), content);
    section.resize(500, section.sizeHint().height());
    section.show();
    settle();

    EXPECT_EQ(section.title().text(), QStringLiteral("Habits"));
    EXPECT_EQ(frameIn(section.title(), section).topLeft(), QPoint(0, 0));
    EXPECT_EQ(frameIn(*content, section), QRect(0, section.title().height() + 10, 500, 50));
}

TEST_F(StatsTrendsLayouts, TrendsFrameStacksChartsThenBestsThenRecommendations) {
    std::vector<QWidget*> charts = {wide(200), wide(200), wide(200)};
    QWidget* streaks = wide(90);
    QWidget* bests = wide(90);
    QWidget* recommendations = wide(60);
    TrendsPageLayout layout(environment, charts, {streaks, bests}, recommendations);
    layout.resize(800, 700);
    layout.show();
    settle();
    const QWidget& column = layout.column();

    EXPECT_EQ(frameIn(*charts[0], column).topLeft(), QPoint(24, 20));
    for (std::size_t i = 1; i < charts.size(); ++i) {
        EXPECT_EQ(frameIn(*charts[i], column).top(), frameIn(*charts[i - 1], column).bottom() + 29);
    }
    const QRect bestsSection = frameIn(layout.bestsAndStreaks(), column);
    EXPECT_EQ(bestsSection.top(), frameIn(*charts[2], column).bottom() + 29);
    EXPECT_EQ(layout.bestsAndStreaks().title().text(), QStringLiteral("Bests and streaks"));
    EXPECT_EQ(frameIn(*bests, column).top(), frameIn(*streaks, column).bottom() + 1 + 18);
    EXPECT_EQ(frameIn(*bests, column).width(), layout.viewport()->width() - 48);

    EXPECT_EQ(layout.recommendations().title().text(), QStringLiteral("Recommendations"));
    EXPECT_EQ(&layout.recommendations().content(), recommendations);
    EXPECT_EQ(frameIn(layout.recommendations(), column).top(), bestsSection.bottom() + 29);
}

} // namespace
} // namespace larkvale
