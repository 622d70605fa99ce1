#include "Pages/Views/PageAppearance.h"

#include "PageViewTesting.h"

#include <QStackedWidget>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

TEST(PageAppearance, EachAppearanceEndsInOneDisappearance) {
    std::string calls;
    QStackedWidget window;
    auto* other = new QWidget;
    auto* page = new QWidget;
    window.addWidget(other);
    window.addWidget(page);
    new PageAppearance(
        *page, [&] { calls += "+"; }, [&] { calls += "-"; });

    window.show(); // another page first
    settle();
    EXPECT_EQ(calls, "");
    window.setCurrentWidget(page);
    EXPECT_EQ(calls, "+");
    window.setCurrentWidget(other);
    window.setCurrentWidget(page);
    EXPECT_EQ(calls, "+-+");
    // Closing the window takes the page off screen; opening it brings it back.
    window.hide();
    window.show();
    EXPECT_EQ(calls, "+-+-+");
    // Gone while on screen.
    delete page;
    EXPECT_EQ(calls, "+-+-+-");
}

TEST(PageAppearance, APageAlreadyOnScreenHasAppeared) {
    int onScreen = 0;
    QWidget page;
    page.show();
    {
        PageAppearance appearance(
            page, [&] { ++onScreen; }, [&] { --onScreen; });
        EXPECT_EQ(onScreen, 1);
        page.hide();
        EXPECT_EQ(onScreen, 0);
        page.show();
    }
    EXPECT_EQ(onScreen, 0);
}

} // namespace
} // namespace larkvale
