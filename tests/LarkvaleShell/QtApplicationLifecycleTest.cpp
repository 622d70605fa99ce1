#include "Larkvale/QtApplicationLifecycle.h"

#include "Support/EventLoop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

// Offscreen, the application becomes active when one of its windows takes the focus (and
// stays so for the rest of the run, so only the first return can be shown here).
TEST(QtApplicationLifecycle, AnnouncesAReturnToTheApplicationOnce) {
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        GTEST_SKIP() << "an earlier test left the application active";
    }
    QtApplicationLifecycle lifecycle;
    int returns = 0;
    const Connection counting = lifecycle.didBecomeActive().connect([&] { ++returns; });

    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(processEventsUntil(
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    EXPECT_EQ(returns, 1);

    QWidget other;
    other.show();
    other.activateWindow();
    window.activateWindow();
    processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(returns, 1) << "focus moving between its own windows is no return";
}

} // namespace
} // namespace larkvale
