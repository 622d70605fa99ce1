#pragma once

#include "Platform/Linux/DesktopEntryNames.h"
#include "Platform/Linux/XcbConnection.h"
#include "Platform/RunningApplication.h"
#include "Platform/RunningApplications.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace larkvale {

/// The applications of an X11 session: the processes that own the windows the window
/// manager lists (_NET_CLIENT_LIST), named after their desktop entries.
///
/// The process of a window is its _NET_WM_PID, or the X server's record of the client when
/// a window does not say. Its desktop entry is the one whose StartupWMClass is the window's
/// WM_CLASS, else the one whose id is the WM_CLASS class or instance (ignoring case); with
/// none, the application is named by its WM_CLASS class and has no identifier. Regular
/// applications own a normal window that is not skipped from the task bar; the others are
/// accessory.
class X11Applications final : public RunningApplications {
public:
    /// `dataDirectories` hold the "applications" folders of desktop entries, first one wins.
    X11Applications(XcbConnection& connection, std::vector<std::filesystem::path> dataDirectories,
                    std::vector<std::string> localeSuffixes);

    std::optional<RunningApplication> runningApplication(std::int32_t processIdentifier) override;
    std::vector<RunningApplication> runningApplications(std::string_view bundleIdentifier) override;

    /// Every application owning a managed window, in the window manager's list order.
    std::vector<RunningApplication> all();
    /// The application of one window (its activation policy from all of its windows).
    std::optional<RunningApplication> ofWindow(xcb_window_t window);
    /// The process that owns `window`; none when neither the window nor the server says.
    std::optional<std::int32_t> processOf(xcb_window_t window);
    /// The window manager's list of managed windows, oldest first.
    std::vector<xcb_window_t> clientList();
    /// The read of `clientList`, for a caller that can send it along with its own.
    XcbConnection::PropertyRequest clientListRequest();
    /// What `ofWindow` will read of the windows listed at the last `clientList`, for a
    /// caller that can send it along with its own (the active window's read).
    void addSwitchRequests(std::vector<XcbConnection::PropertyRequest>& requests,
                           std::vector<xcb_window_t>& creatorsOf);

    /// A window's WM_CLASS: its instance (usually the program) and class names.
    struct WindowClass {
        std::string instance;
        std::string name;
    };
    WindowClass windowClass(xcb_window_t window);
    /// The WM_CLASS this process gives its own windows. A window of this process without a
    /// class yet is named by it: a stale active-window id can resolve to this process before
    /// its window has been named (the server hands the id's range to the newest client).
    void setOwnWindowClass(WindowClass windowClass) { ownClass_ = std::move(windowClass); }

private:
    struct Client {
        xcb_window_t window;
        std::int32_t processIdentifier;
    };

    static constexpr std::uint32_t windowClassBytes = 1024;
    static constexpr std::uint32_t windowAtomItems = 64;

    /// `processOf` of many windows, in a round trip or two.
    std::vector<std::optional<std::int32_t>> processesOf(const std::vector<xcb_window_t>& windows);
    xcb_atom_t processAtom();
    XcbConnection::PropertyRequest processRequest(xcb_window_t window);
    // The properties isRegularWindow() reads, for a prefetch.
    void addRegularityRequests(xcb_window_t window,
                               std::vector<XcbConnection::PropertyRequest>& requests);
    static XcbConnection::PropertyRequest windowClassRequest(xcb_window_t window);
    bool isRegularWindow(xcb_window_t window);
    std::vector<Client> clients();
    RunningApplication application(std::int32_t processIdentifier, xcb_window_t window,
                                   const std::vector<Client>& clients);

    XcbConnection& connection_;
    DesktopEntryNames names_;
    std::optional<WindowClass> ownClass_;
    // The windows of the last `clientList`, and those of them that do not say their process.
    std::vector<xcb_window_t> listed_;
    std::set<xcb_window_t> unsaid_;
};

} // namespace larkvale
