#pragma once

#include "Platform/Linux/X11Applications.h"
#include "Platform/Linux/XcbConnection.h"
#include "Platform/MainQueue.h"
#include "Platform/Workspace.h"

#include <map>
#include <optional>

namespace larkvale {

/// The workspace of an X11 session: the frontmost application is the one owning the window
/// manager's active window (_NET_ACTIVE_WINDOW); a change of the active window to a window
/// of another process announces didActivateApplication, one between windows of the same
/// process announces nothing (that is a focused-window change), and no active window
/// announces nothing. The displays' power state (DPMS) is polled on its own timer while
/// anyone listens for screensDidSleep or screensDidWake.
///
/// System sleep and wake are not X11's to tell: willSleep and didWake observers are kept
/// but never called here.
class X11Workspace final : public Workspace {
public:
    X11Workspace(XcbConnection& connection, X11Applications& applications, MainQueue& queue,
                 Seconds displayPollInterval = Seconds(5));
    ~X11Workspace() override;

    std::optional<RunningApplication> frontmostApplication() override;
    std::vector<RunningApplication> runningApplications() override;
    ObserverToken addObserver(WorkspaceNotification name, Block block) override;
    void removeObserver(ObserverToken token) override;

private:
    struct Registration {
        WorkspaceNotification name;
        Block block;
    };

    xcb_window_t activeWindow();
    void activeWindowChanged();
    void pollDisplays();
    std::optional<bool> displaysAsleep();
    void post(const WorkspaceNote& note);
    bool listensToDisplays() const;

    XcbConnection& connection_;
    X11Applications& applications_;
    MainQueue& queue_;
    Seconds displayPollInterval_;
    std::uint64_t listener_ = 0;
    xcb_atom_t activeWindowAtom_;
    std::optional<std::int32_t> frontmostProcess_;
    std::map<ObserverToken, Registration> observers_;
    std::uint64_t lastToken_ = 0;
    Timer displayTimer_;
    std::optional<bool> displaysAsleep_;
};

} // namespace larkvale
