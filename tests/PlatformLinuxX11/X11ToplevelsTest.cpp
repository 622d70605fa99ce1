#include "Platform/Linux/MergedToplevels.h"
#include "Platform/Linux/X11Applications.h"
#include "Platform/Linux/X11Toplevels.h"

#include "X11Fixture.h"

#include <cstdlib>

namespace larkvale {
namespace {

using Support::TestClient;

using X11ToplevelsTest = Support::X11Test;

// GNOME with Xwayland: native windows come from one source, X11 ones from the X server,
// where the compositor names the focused X11 window or none. The user goes from an X11
// window to a native one and straight back, and the X server is read only afterwards: both
// changes then read the same window, which must still count as taking the focus back.
TEST_F(X11ToplevelsTest, AnX11WindowTheFocusLeftAndCameBackToBeforeItWasReadIsActiveAgain) {
    TestClient terminal("terminal", "LarkvaleTerminal", 1);
    waitUntilManaged(terminal);
    X11Applications applications(*connection, {}, {});
    X11Toplevels x11(*connection, applications);
    Toplevels native;
    MergedToplevels merged(native, x11.toplevels());
    const auto activeIs = [&](const std::string& appId) {
        const auto active = merged.toplevels().active();
        return active && active->appId == appId;
    };
    activate(terminal.window(0));
    ASSERT_TRUE(waitUntil([&] { return activeIs("LarkvaleTerminal"); }));

    // The compositor's two writes, as Mutter makes them: none while the native window has
    // the focus, the terminal once it is back. The native window's own source spoke first.
    native.update({1, "org.example.Viewer", {}, "Overview", 1});
    native.activate(1);
    ASSERT_TRUE(activeIs("org.example.Viewer"));
    xcb_connection_t* compositor = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(compositor), 0);
    const xcb_atom_t activeWindow = connection->atom("_NET_ACTIVE_WINDOW");
    for (const xcb_window_t window : {xcb_window_t{XCB_WINDOW_NONE}, terminal.window(0)}) {
        xcb_change_property(compositor, XCB_PROP_MODE_REPLACE, connection->root(), activeWindow,
                            XCB_ATOM_WINDOW, 32, 1, &window);
    }
    std::free(xcb_get_input_focus_reply(compositor, xcb_get_input_focus(compositor), nullptr));
    xcb_disconnect(compositor);

    EXPECT_TRUE(waitUntil([&] { return activeIs("LarkvaleTerminal"); }));
}

} // namespace
} // namespace larkvale
