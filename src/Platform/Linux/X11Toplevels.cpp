#include "Platform/Linux/X11Toplevels.h"

#include "Platform/Linux/X11WindowAccessibility.h"

namespace larkvale {

X11Toplevels::X11Toplevels(XcbConnection& connection, X11Applications& applications)
    : connection_(connection), applications_(applications),
      activeWindowAtom_(connection.atom("_NET_ACTIVE_WINDOW")),
      netNameAtom_(connection.atom("_NET_WM_NAME")) {
    connection_.selectInput(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    listener_ = connection_.addPropertyListener([this](const xcb_property_notify_event_t& notify) {
        if (notify.window == connection_.root() && notify.atom == activeWindowAtom_) {
            activeWindowChanged();
        } else if (notify.window == watched_ &&
                   (notify.atom == netNameAtom_ || notify.atom == XCB_ATOM_WM_NAME)) {
            retitled();
        }
    });
    activeWindowChanged();
}

X11Toplevels::~X11Toplevels() {
    connection_.removeListener(listener_);
    watch(std::nullopt);
    connection_.deselectInput(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
}

void X11Toplevels::watch(std::optional<xcb_window_t> window) {
    if (window == watched_) {
        return;
    }
    if (watched_) {
        connection_.deselectInput(*watched_, XCB_EVENT_MASK_PROPERTY_CHANGE);
        toplevels_.remove(*watched_);
    }
    watched_ = window;
    if (watched_) {
        connection_.selectInput(*watched_, XCB_EVENT_MASK_PROPERTY_CHANGE);
    }
}

void X11Toplevels::activeWindowChanged() {
    const XcbConnection::ReadScope shared(connection_);
    const auto active =
        connection_.property32(connection_.root(), activeWindowAtom_, XCB_ATOM_WINDOW, 1);
    if (active.empty() || active.front() == XCB_WINDOW_NONE) {
        watch(std::nullopt);
        toplevels_.activate(std::nullopt);
        return;
    }
    const xcb_window_t window = active.front();
    if (watched_ == window) {
        // The compositor writes the property only when the focus moves, and it is read when
        // the change is handed out, maybe after a later one: named again, the window lost the
        // focus and took it back in between, maybe from a native window the other source
        // made active meanwhile.
        toplevels_.activate(std::nullopt);
    }
    watch(window);
    const auto windowClass = applications_.windowClass(window);
    toplevels_.update({window, windowClass.name, windowClass.instance,
                       X11WindowAccessibility::titleOf(connection_, window).value_or(""),
                       applications_.processOf(window)});
    toplevels_.activate(window);
}

void X11Toplevels::retitled() {
    if (auto toplevel = toplevels_.find(*watched_)) {
        // Toolkits set both name properties for one change; the title is compared first.
        toplevel->title = X11WindowAccessibility::titleOf(connection_, *watched_).value_or("");
        toplevels_.update(*toplevel);
    }
}

} // namespace larkvale
