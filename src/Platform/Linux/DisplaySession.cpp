#include "Platform/Linux/DisplaySession.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace larkvale {

namespace {

std::string value(const Environment& environment, std::string_view name) {
    const auto found = environment.find(name);
    return found != environment.end() ? found->second : std::string();
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

constexpr std::array<std::pair<std::string_view, DisplaySession::Desktop>, 8> desktops = {{
    {"KDE", DisplaySession::Desktop::kde},
    {"GNOME", DisplaySession::Desktop::gnome},
    {"sway", DisplaySession::Desktop::wlroots},
    {"Hyprland", DisplaySession::Desktop::wlroots},
    {"labwc", DisplaySession::Desktop::wlroots},
    {"river", DisplaySession::Desktop::wlroots},
    {"Wayfire", DisplaySession::Desktop::wlroots},
    {"wlroots", DisplaySession::Desktop::wlroots},
}};

} // namespace

DisplaySession::Desktop DisplaySession::desktopOf(std::string_view currentDesktop) {
    // The first name the list knows decides ("ubuntu:GNOME" is GNOME).
    while (!currentDesktop.empty()) {
        const std::size_t end = std::min(currentDesktop.find(':'), currentDesktop.size());
        const std::string_view name = currentDesktop.substr(0, end);
        for (const auto& [known, desktop] : desktops) {
            if (equalsIgnoringCase(name, known)) {
                return desktop;
            }
        }
        currentDesktop.remove_prefix(std::min(end + 1, currentDesktop.size()));
    }
    return Desktop::other;
}

DisplaySession DisplaySession::detect(const Environment& environment) {
    DisplaySession session;
    const std::string type = value(environment, "XDG_SESSION_TYPE");
    if (!value(environment, "WAYLAND_DISPLAY").empty() || type == "wayland") {
        session.server = Server::wayland;
    } else if (!value(environment, "DISPLAY").empty()) {
        session.server = Server::x11;
    }
    session.desktop = desktopOf(value(environment, "XDG_CURRENT_DESKTOP"));
    return session;
}

} // namespace larkvale
