#include "Platform/Linux/X11KeyboardState.h"

#include "Platform/Linux/XcbXkb.h"

#include <cstdlib>
#include <memory>

namespace larkvale::X11KeyboardState {

bool notifyOnlyModifiersAndGroup(xcb_connection_t* connection) {
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        return false;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (extension == nullptr || extension->present == 0) {
        return false;
    }
    // The server takes XKB requests only from a client that said which version it speaks (a
    // toolkit's connection has already).
    const std::unique_ptr<xcb_xkb_use_extension_reply_t, decltype(&std::free)> version(
        xcb_xkb_use_extension_reply(
            connection,
            xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
            nullptr),
        &std::free);
    if (!version || version->supported == 0) {
        return false;
    }
    constexpr std::uint16_t everyPart =
        XCB_XKB_STATE_PART_MODIFIER_STATE | XCB_XKB_STATE_PART_MODIFIER_BASE |
        XCB_XKB_STATE_PART_MODIFIER_LATCH | XCB_XKB_STATE_PART_MODIFIER_LOCK |
        XCB_XKB_STATE_PART_GROUP_STATE | XCB_XKB_STATE_PART_GROUP_BASE |
        XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK |
        XCB_XKB_STATE_PART_COMPAT_STATE | XCB_XKB_STATE_PART_GRAB_MODS |
        XCB_XKB_STATE_PART_COMPAT_GRAB_MODS | XCB_XKB_STATE_PART_LOOKUP_MODS |
        XCB_XKB_STATE_PART_COMPAT_LOOKUP_MODS | XCB_XKB_STATE_PART_POINTER_BUTTONS;
    // What keyboard input is read with: the modifiers and the group, base, latched, locked
    // and in effect.
    constexpr std::uint16_t modifiersAndGroup =
        XCB_XKB_STATE_PART_MODIFIER_STATE | XCB_XKB_STATE_PART_MODIFIER_BASE |
        XCB_XKB_STATE_PART_MODIFIER_LATCH | XCB_XKB_STATE_PART_MODIFIER_LOCK |
        XCB_XKB_STATE_PART_GROUP_STATE | XCB_XKB_STATE_PART_GROUP_BASE |
        XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
    xcb_xkb_select_events_details_t details{};
    details.affectState = everyPart;
    details.stateDetails = modifiersAndGroup;
    // Only the state notification's details change: the other events stay as selected.
    const xcb_void_cookie_t selected = xcb_xkb_select_events_aux_checked(
        connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0, 0, 0, 0, &details);
    const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(connection, selected), &std::free);
    return error == nullptr;
}

} // namespace larkvale::X11KeyboardState
