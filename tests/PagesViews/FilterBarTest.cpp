// The filter bar's two arrangements, with parts of known ideal sizes.

#include "Pages/Views/FilterBar.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

// A part with the given ideal size that takes whatever width it is given.
class Part final : public QWidget {
public:
    explicit Part(QSize ideal) : ideal_(ideal) {}
    QSize sizeHint() const override { return ideal_; }
    QSize minimumSizeHint() const override { return {0, ideal_.height()}; }

private:
    QSize ideal_;
};

constexpr int controlWidth = 60;
constexpr int controlCount = 5;
// Five controls 6 apart.
constexpr int controlsWidth = controlCount * controlWidth + (controlCount - 1) * 6;
constexpr int summaryWidth = 130;
// Search at 240, controls, the least gap, summary, and three gaps of 12.
constexpr int oneLineWidth = 240 + controlsWidth + 8 + summaryWidth + 3 * 12;

struct Bar {
    explicit Bar(bool withSummary = true) {
        std::vector<QWidget*> controls;
        for (int i = 0; i < controlCount; ++i) {
            controls.push_back(new Part({controlWidth, 22}));
        }
        bar = std::make_unique<FilterBar>(new Part({300, 24}), controls,
                                          new Part({summaryWidth, 16}));
        bar->summary().setVisible(withSummary);
        bar->show();
    }

    // Lays the bar out at `width` and the height it asks for there.
    void layOut(int width) {
        bar->resize(width, bar->heightForWidth(width));
        QApplication::processEvents();
    }
    QRect frame(const QWidget& part) const {
        return {part.mapTo(bar.get(), QPoint(0, 0)), part.size()};
    }

    std::unique_ptr<FilterBar> bar;
};

TEST(FilterBar, StandsOnOneLineWhileItFitsAtItsIdealWidths) {
    Bar made;
    made.layOut(oneLineWidth + 200);
    ASSERT_TRUE(made.bar->fitsOnOneLine(made.bar->width()));
    const QRect search = made.frame(made.bar->search());
    const QRect controls = made.frame(made.bar->controls());
    const QRect summary = made.frame(made.bar->summary());
    EXPECT_EQ(search.left(), 0);
    EXPECT_EQ(search.width(), FilterBar::searchMaximumWidth);
    EXPECT_EQ(controls.left(), search.right() + 1 + FilterBar::itemSpacing);
    EXPECT_EQ(controls.size(), QSize(controlsWidth, 22));
    // The summary at the trailing edge; all vertically centred on one line.
    EXPECT_EQ(summary.right(), made.bar->width() - 1);
    EXPECT_EQ(summary.width(), summaryWidth);
    EXPECT_EQ(made.bar->height(), 24);
    EXPECT_EQ(controls.center().y(), search.center().y());
    EXPECT_EQ(summary.center().y(), search.center().y());
}

TEST(FilterBar, MovesTheControlsToASecondLineAtFullSizeWhenOneLineNoLongerFits) {
    for (const int width : {oneLineWidth, oneLineWidth - 1, 520, controlsWidth}) {
        SCOPED_TRACE(width);
        Bar made;
        made.layOut(width);
        const QRect search = made.frame(made.bar->search());
        const QRect controls = made.frame(made.bar->controls());
        const QRect summary = made.frame(made.bar->summary());
        if (width >= oneLineWidth) {
            EXPECT_TRUE(made.bar->fitsOnOneLine(width));
            EXPECT_EQ(controls.top(), 0 + (24 - 22) / 2);
            continue;
        }
        EXPECT_FALSE(made.bar->fitsOnOneLine(width));
        EXPECT_EQ(controls.topLeft(), QPoint(0, 24 + FilterBar::lineSpacing));
        EXPECT_EQ(controls.size(), QSize(controlsWidth, 22));
        EXPECT_EQ(made.bar->height(), 24 + FilterBar::lineSpacing + 22);
        // Search and summary share the top line, the summary trailing.
        EXPECT_EQ(search.left(), 0);
        EXPECT_EQ(summary.right(), width - 1);
        EXPECT_GE(summary.left(),
                  search.right() + 1 + 2 * FilterBar::itemSpacing + FilterBar::minimumGap);
    }
}

TEST(FilterBar, TheSearchKeepsBetweenItsLeastAndGreatestWidth) {
    for (const bool withSummary : {true, false}) {
        for (const int width : {200, 330, 400, 420, 600, 900, 2000}) {
            SCOPED_TRACE(testing::Message() << width << (withSummary ? " with" : " without"));
            Bar made(withSummary);
            made.layOut(width);
            const int search = made.bar->search().width();
            EXPECT_GE(search, FilterBar::searchMinimumWidth);
            EXPECT_LE(search, FilterBar::searchMaximumWidth);
            // Room to spare goes to the search first.
            const int beside = 12 + 8 + (withSummary ? 12 + summaryWidth : 0);
            if (width - beside >= FilterBar::searchMaximumWidth) {
                EXPECT_EQ(search, FilterBar::searchMaximumWidth);
            }
        }
    }
}

TEST(FilterBar, AHiddenSummaryTakesNoRoom) {
    Bar made(false);
    // Without the summary and its gap the one line needs less.
    const int withoutSummary = oneLineWidth - 12 - summaryWidth;
    EXPECT_TRUE(made.bar->fitsOnOneLine(withoutSummary));
    EXPECT_FALSE(made.bar->fitsOnOneLine(withoutSummary - 1));
    made.bar->summary().show();
    EXPECT_FALSE(made.bar->fitsOnOneLine(withoutSummary));
    EXPECT_TRUE(made.bar->fitsOnOneLine(oneLineWidth));
}

} // namespace
} // namespace larkvale
