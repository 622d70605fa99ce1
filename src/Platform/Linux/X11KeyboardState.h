#pragma once

#include <xcb/xcb.h>

namespace larkvale::X11KeyboardState {

/// Asks the server to send `connection` the keyboard's state notifications (XKB) only when
/// its modifiers or group change, keeping its other XKB selections. A toolkit that keeps its
/// keyboard state from these notifications reads only the modifiers and the group from them,
/// yet it selects every part of the state, the pointer buttons too: every click and wheel
/// step anywhere on the screen then wakes it twice. False when the server has no XKB or
/// refused.
bool notifyOnlyModifiersAndGroup(xcb_connection_t* connection);

} // namespace larkvale::X11KeyboardState
