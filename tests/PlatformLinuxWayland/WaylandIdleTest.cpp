#include "Platform/Linux/MutterIdleMonitor.h"
#include "Platform/Linux/UserActivity.h"
#include "Platform/Linux/WaylandIdleNotification.h"
#include "WaylandFixture.h"
#include "idle-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace larkvale {
namespace {

using Support::Compositor;

// The compositor's idle notification (Mutter's idle monitor on GNOME): idle once no input
// came for the time-out, active again at the next input. Input comes from a client of its
// own: a virtual pointer's motion where the compositor takes one (wlroots), KDE's simulated
// user activity (KWin), Mutter's idle time reset (GNOME).
class WaylandIdleTest : public Support::WaylandTest {
protected:
    std::unique_ptr<UserActivity> openActivity(std::chrono::milliseconds timeout) {
        if (compositor() == Compositor::mutter) {
            return MutterIdleMonitor::create(QDBusConnection::sessionBus(), timeout);
        }
        return WaylandIdleNotification::create(*connection, timeout);
    }

    void simulateInput() {
        if (compositor() == Compositor::mutter) {
            const auto reset = QDBusMessage::createMethodCall(
                MutterIdleMonitor::service, "/org/gnome/Mutter/IdleMonitor/Core",
                "org.gnome.Mutter.IdleMonitor", "ResetIdletime");
            ASSERT_EQ(QDBusConnection::sessionBus().call(reset).type(), QDBusMessage::ReplyMessage);
            return;
        }
        auto other = WaylandConnection::open();
        ASSERT_TRUE(other);
        if (auto* pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
                other->bind(zwlr_virtual_pointer_manager_v1_interface.name,
                            &zwlr_virtual_pointer_manager_v1_interface, 1))) {
            auto* pointer =
                zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, other->seat());
            zwlr_virtual_pointer_v1_motion(pointer, 0, wl_fixed_from_int(5), wl_fixed_from_int(5));
            zwlr_virtual_pointer_v1_frame(pointer);
            other->roundtrip();
            zwlr_virtual_pointer_v1_destroy(pointer);
            zwlr_virtual_pointer_manager_v1_destroy(pointers);
            other->roundtrip();
            return;
        }
        auto* idle = static_cast<org_kde_kwin_idle*>(
            other->bind(org_kde_kwin_idle_interface.name, &org_kde_kwin_idle_interface, 1));
        ASSERT_NE(idle, nullptr) << "the compositor offers no KDE idle protocol to simulate input";
        auto* timeout = org_kde_kwin_idle_get_idle_timeout(idle, other->seat(), 60'000);
        org_kde_kwin_idle_timeout_simulate_user_activity(timeout);
        org_kde_kwin_idle_timeout_release(timeout);
        org_kde_kwin_idle_destroy(idle);
        other->roundtrip();
    }
};

TEST_F(WaylandIdleTest, IdlePastTheTimeOutAndBackIsSeenAndCountsSecondsWithInput) {
    auto activity = openActivity(std::chrono::milliseconds(300));
    ASSERT_TRUE(activity) << "the compositor offers no idle notification";
    ActivityInputCounters counters(*activity);
    ASSERT_TRUE(waitUntil([&] { return activity->isIdle(); }));
    const std::uint32_t idleRead = counters.unattributedInputCounter();
    EXPECT_EQ(counters.unattributedInputCounter(), idleRead) << "no input while idle";

    // Waits for the compositor's word of the input, not for the active state: on a busy
    // machine the time-out may pass again before the test looks.
    std::uint32_t resumptions = activity->resumptions();
    simulateInput();
    ASSERT_TRUE(waitUntil([&] { return activity->resumptions() > resumptions; }));
    EXPECT_GT(counters.unattributedInputCounter(), idleRead);
    // Input that came and went between two reads still makes one second with input.
    ASSERT_TRUE(waitUntil([&] { return activity->isIdle(); }));
    const std::uint32_t idleAgain = counters.unattributedInputCounter();
    resumptions = activity->resumptions();
    simulateInput();
    ASSERT_TRUE(waitUntil([&] { return activity->resumptions() > resumptions; }));
    ASSERT_TRUE(waitUntil([&] { return activity->isIdle(); }));
    EXPECT_EQ(counters.unattributedInputCounter(), idleAgain + 1);
    EXPECT_EQ(counters.eventSourceCounter(InputEventType::keyDown), 0u)
        << "kinds are never made up";
}

} // namespace
} // namespace larkvale
