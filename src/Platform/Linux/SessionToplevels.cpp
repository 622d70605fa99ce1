#include "Platform/Linux/SessionToplevels.h"

namespace larkvale {

SessionToplevels::~SessionToplevels() = default;

std::unique_ptr<SessionToplevels> SessionToplevels::open(WaylandConnection& wayland,
                                                         const QDBusConnection& sessionBus,
                                                         AccessibilitySwitch& accessibility,
                                                         Options options) {
    std::unique_ptr<SessionToplevels> session(new SessionToplevels());
    if (options.desktop == DisplaySession::Desktop::kde) {
        if ((session->kwin_ = KWinScriptToplevels::create(sessionBus))) {
            session->toplevels_ = &session->kwin_->toplevels();
            session->source_ = "kwin-script";
            return session;
        }
    }
    // Any compositor that offers it, whatever it calls itself; it lists Xwayland's windows
    // too.
    if ((session->wlr_ = WlrForeignToplevels::create(wayland))) {
        session->toplevels_ = &session->wlr_->toplevels();
        session->source_ = "foreign-toplevel";
        return session;
    }
    // GNOME and the rest tell no client of other windows: the applications' own
    // accessibility events do, for native windows.
    session->accessible_ = AtSpiToplevels::create(sessionBus, accessibility);
    if (!session->accessible_) {
        return nullptr;
    }
    session->toplevels_ = &session->accessible_->toplevels();
    session->source_ = "accessibility";
    if (!options.x11Display.empty()) {
        session->x11_ = XcbConnection::open(options.x11Display);
    }
    if (session->x11_) {
        session->x11Applications_ = std::make_unique<X11Applications>(
            *session->x11_, std::move(options.dataDirectories), std::move(options.localeSuffixes));
        session->x11Toplevels_ =
            std::make_unique<X11Toplevels>(*session->x11_, *session->x11Applications_);
        // Asked of the X server at the moment: a new X11 application may announce itself on
        // the accessibility bus before its window's news comes from the X server.
        auto& applications = *session->x11Applications_;
        session->merged_ = std::make_unique<MergedToplevels>(
            session->accessible_->toplevels(), session->x11Toplevels_->toplevels(),
            [&applications](std::int32_t process) {
                return applications.runningApplication(process).has_value();
            });
        session->toplevels_ = &session->merged_->toplevels();
        session->source_ = "accessibility+x11";
    }
    return session;
}

} // namespace larkvale
