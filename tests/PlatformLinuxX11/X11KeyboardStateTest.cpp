#include "Platform/Linux/X11KeyboardState.h"

#include "Platform/Linux/XcbXkb.h"
#include "X11Fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <vector>

namespace larkvale {
namespace {

using Support::xdotool;

// A client of its own that hears the keyboard's state notifications as a toolkit asks for
// them: every part of the state.
class StateListener {
public:
    StateListener() : connection_(xcb_connect(nullptr, nullptr), &xcb_disconnect) {
        xcb_connection_t* c = connection_.get();
        const std::unique_ptr<xcb_xkb_use_extension_reply_t, decltype(&std::free)> version(
            xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, 1, 0), nullptr), &std::free);
        supported_ = version && version->supported != 0;
        if (supported_) {
            firstEvent_ = xcb_get_extension_data(c, &xcb_xkb_id)->first_event;
            xcb_xkb_select_events(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0,
                                  XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0, 0, nullptr);
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        }
    }

    bool isSupported() const { return supported_; }
    xcb_connection_t* connection() const { return connection_.get(); }

    // The parts that changed, of each state notification up to the first that `ends`, waited
    // for up to 20 s.
    template <class Ends> std::vector<std::uint16_t> changesUntil(Ends ends) {
        std::vector<std::uint16_t> changes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
                xcb_poll_for_event(connection_.get()), &std::free);
            if (!event) {
                pollfd ready{xcb_get_file_descriptor(connection_.get()), POLLIN, 0};
                ::poll(&ready, 1, 100);
                continue;
            }
            const auto& notify = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(*event);
            if ((event->response_type & 0x7f) != firstEvent_ ||
                notify.xkbType != XCB_XKB_STATE_NOTIFY) {
                continue;
            }
            changes.push_back(notify.changed);
            if (ends(notify.changed)) {
                return changes;
            }
        }
        ADD_FAILURE() << "no such state notification within 20 s";
        return changes;
    }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
    bool supported_ = false;
    std::uint8_t firstEvent_ = 0;
};

bool pointerButtons(std::uint16_t changed) {
    return (changed & XCB_XKB_STATE_PART_POINTER_BUTTONS) != 0;
}

bool modifiers(std::uint16_t changed) {
    return (changed & XCB_XKB_STATE_PART_MODIFIER_BASE) != 0;
}

class X11KeyboardStateTest : public Support::X11Test {};

TEST_F(X11KeyboardStateTest, ClicksNoLongerNotifyWhileModifiersStillDo) {
    StateListener listener;
    ASSERT_TRUE(listener.isSupported()) << "the X server has no XKB";
    // The Shift key after a click marks where the click's notifications end.
    const auto clickThenShift = [&] {
        xdotool({"click", "1"});
        xdotool({"keydown", "shift"});
        auto changes = listener.changesUntil(modifiers);
        xdotool({"keyup", "shift"});
        listener.changesUntil(modifiers);
        return changes;
    };
    // As selected, a click anywhere notifies.
    EXPECT_TRUE(std::ranges::any_of(clickThenShift(), pointerButtons));

    ASSERT_TRUE(X11KeyboardState::notifyOnlyModifiersAndGroup(listener.connection()));
    EXPECT_TRUE(std::ranges::none_of(clickThenShift(), pointerButtons));
}

TEST_F(X11KeyboardStateTest, NoConnectionOrAServerWithoutXkbIsNoCrash) {
    EXPECT_FALSE(X11KeyboardState::notifyOnlyModifiersAndGroup(nullptr));
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> failed(
        xcb_connect("unix:/nonexistent/socket", nullptr), &xcb_disconnect);
    EXPECT_FALSE(X11KeyboardState::notifyOnlyModifiersAndGroup(failed.get()));
}

} // namespace
} // namespace larkvale
