#pragma once

#include "Platform/Environment.h"

#include <string_view>

namespace larkvale {

/// Which display server the session runs on and which desktop drives it, read once at
/// launch from the session's environment: the adapters of collection are chosen by it.
struct DisplaySession {
    enum class Server {
        /// Neither a Wayland nor an X11 display: collection sees only presence and sleep.
        none,
        x11,
        wayland,
    };
    /// The compositor family, whose own interfaces tell focus and idle on Wayland.
    enum class Desktop {
        /// A desktop not known here: whatever the compositor offers is tried.
        other,
        /// sway, Hyprland, labwc, river, Wayfire and other wlroots compositors.
        wlroots,
        /// KDE Plasma (KWin).
        kde,
        /// GNOME (Mutter).
        gnome,
    };

    Server server = Server::none;
    Desktop desktop = Desktop::other;

    bool operator==(const DisplaySession&) const = default;

    /// A Wayland display (WAYLAND_DISPLAY, or XDG_SESSION_TYPE "wayland") wins over an X11
    /// one: under Wayland, DISPLAY names Xwayland, which sees only X11 clients. The desktop
    /// comes from XDG_CURRENT_DESKTOP, a list separated by ":" in any case.
    static DisplaySession detect(const Environment& environment);
    static Desktop desktopOf(std::string_view currentDesktop);
};

} // namespace larkvale
