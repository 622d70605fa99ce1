#include "Platform/Linux/DisplaySession.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Server = DisplaySession::Server;
using Desktop = DisplaySession::Desktop;

TEST(DisplaySessionTest, TheSessionsEnvironmentChoosesTheDisplayServerAndDesktopOnce) {
    struct Case {
        Environment environment;
        DisplaySession expected;
    };
    const std::vector<Case> cases = {
        {{}, {Server::none, Desktop::other}},
        {{{"DISPLAY", ":0"}}, {Server::x11, Desktop::other}},
        {{{"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "XFCE"}}, {Server::x11, Desktop::other}},
        // Under Wayland, DISPLAY names Xwayland, which sees only X11 clients.
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         {Server::wayland, Desktop::kde}},
        {{{"DISPLAY", ":1"}, {"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "GNOME"}},
         {Server::wayland, Desktop::gnome}},
        {{{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}},
         {Server::wayland, Desktop::gnome}},
        {{{"WAYLAND_DISPLAY", "/run/user/1000/wayland-1"}, {"XDG_CURRENT_DESKTOP", "sway"}},
         {Server::wayland, Desktop::wlroots}},
        {{{"WAYLAND_DISPLAY", "w"}, {"XDG_CURRENT_DESKTOP", "Hyprland"}},
         {Server::wayland, Desktop::wlroots}},
        {{{"WAYLAND_DISPLAY", "w"}, {"XDG_CURRENT_DESKTOP", "labwc:wlroots"}},
         {Server::wayland, Desktop::wlroots}},
        {{{"WAYLAND_DISPLAY", "w"}, {"XDG_CURRENT_DESKTOP", "kde"}},
         {Server::wayland, Desktop::kde}},
        {{{"WAYLAND_DISPLAY", "w"}, {"XDG_CURRENT_DESKTOP", "Unknown:"}},
         {Server::wayland, Desktop::other}},
        // An empty WAYLAND_DISPLAY is no display.
        {{{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, {Server::x11, Desktop::other}},
    };
    for (const Case& each : cases) {
        const DisplaySession session = DisplaySession::detect(each.environment);
        EXPECT_EQ(session, each.expected) << "XDG_CURRENT_DESKTOP "
                                          << (each.environment.contains("XDG_CURRENT_DESKTOP")
                                                  ? each.environment.at("XDG_CURRENT_DESKTOP")
                                                  : "unset");
    }
}

} // namespace
} // namespace larkvale
