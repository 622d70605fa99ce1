#pragma once

#include "Platform/Linux/AtSpiToplevels.h"
#include "Platform/Linux/DisplaySession.h"
#include "Platform/Linux/KWinScriptToplevels.h"
#include "Platform/Linux/MergedToplevels.h"
#include "Platform/Linux/WaylandConnection.h"
#include "Platform/Linux/WlrForeignToplevels.h"
#include "Platform/Linux/X11Applications.h"
#include "Platform/Linux/X11Toplevels.h"
#include "Platform/Linux/XcbConnection.h"

#include <QDBusConnection>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The toplevels of a Wayland session, from the source its compositor offers, chosen once:
/// KWin's script on KDE, else the wlroots foreign-toplevel protocol of any compositor that
/// offers it, else the applications' accessibility events (GNOME and the rest), joined there
/// by the X11 windows of Xwayland, which that source does not see. Main thread only.
class SessionToplevels {
public:
    struct Options {
        DisplaySession::Desktop desktop = DisplaySession::Desktop::other;
        /// The Xwayland display (DISPLAY); empty when there is none.
        std::string x11Display{};
        /// The "applications" folders that name X11 applications.
        std::vector<std::filesystem::path> dataDirectories{};
        std::vector<std::string> localeSuffixes{};
    };

    /// None when the session offers no source at all. The accessibility source follows
    /// `accessibility`, which outlives this object.
    static std::unique_ptr<SessionToplevels> open(WaylandConnection& wayland,
                                                  const QDBusConnection& sessionBus,
                                                  AccessibilitySwitch& accessibility,
                                                  Options options);
    ~SessionToplevels();

    const Toplevels& toplevels() const { return *toplevels_; }
    /// Which source answers: "kwin-script", "foreign-toplevel", "accessibility" or
    /// "accessibility+x11".
    std::string_view source() const { return source_; }
    /// Whether native windows are told only while the desktop's accessibility is on.
    bool needsAccessibility() const { return accessible_ != nullptr; }

private:
    SessionToplevels() = default;

    std::unique_ptr<KWinScriptToplevels> kwin_;
    std::unique_ptr<WlrForeignToplevels> wlr_;
    std::unique_ptr<AtSpiToplevels> accessible_;
    std::unique_ptr<XcbConnection> x11_;
    std::unique_ptr<X11Applications> x11Applications_;
    std::unique_ptr<X11Toplevels> x11Toplevels_;
    std::unique_ptr<MergedToplevels> merged_;
    const Toplevels* toplevels_ = nullptr;
    std::string_view source_;
};

} // namespace larkvale
