#include "Platform/Linux/X11Applications.h"

#include "Platform/Text.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <system_error>
#include <unistd.h>

namespace larkvale {

namespace {

bool contains(const std::vector<std::uint32_t>& items, std::uint32_t item) {
    return std::ranges::find(items, item) != items.end();
}

} // namespace

X11Applications::X11Applications(XcbConnection& connection,
                                 std::vector<std::filesystem::path> dataDirectories,
                                 std::vector<std::string> localeSuffixes)
    : connection_(connection), names_(std::move(dataDirectories), std::move(localeSuffixes)) {}

XcbConnection::PropertyRequest X11Applications::clientListRequest() {
    return XcbConnection::itemsRequest(connection_.root(), connection_.atom("_NET_CLIENT_LIST"),
                                       XCB_ATOM_WINDOW);
}

std::vector<xcb_window_t> X11Applications::clientList() {
    const auto request = clientListRequest();
    auto windows = connection_.property32(request.window, request.property, request.type);
    listed_ = windows;
    std::erase_if(unsaid_, [&](xcb_window_t window) { return !contains(windows, window); });
    return windows;
}

void X11Applications::addSwitchRequests(std::vector<XcbConnection::PropertyRequest>& requests,
                                        std::vector<xcb_window_t>& creatorsOf) {
    // The windows listed last time are most likely still the list, the newly active one
    // among them: what a switch reads of them goes along with the active window.
    for (const xcb_window_t window : listed_) {
        requests.push_back(windowClassRequest(window));
        requests.push_back(processRequest(window));
        addRegularityRequests(window, requests);
    }
    creatorsOf.insert(creatorsOf.end(), unsaid_.begin(), unsaid_.end());
}

std::optional<std::int32_t> X11Applications::processOf(xcb_window_t window) {
    const XcbConnection::ReadScope shared(connection_);
    return processesOf({window}).front();
}

std::vector<std::optional<std::int32_t>>
X11Applications::processesOf(const std::vector<xcb_window_t>& windows) {
    const auto pids = connection_.property32(windows, processAtom(), XCB_ATOM_CARDINAL, 1);
    std::vector<std::optional<std::int32_t>> processes(windows.size());
    // Clients that do not set the property (some toolkits, remote ones) are still known to
    // the server when they are local.
    std::vector<xcb_window_t> unsaid;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto& pid = pids[i];
        if (!pid.empty() && pid.front() > 0 && pid.front() <= 0x7fffffffU) {
            processes[i] = static_cast<std::int32_t>(pid.front());
            unsaid_.erase(windows[i]);
        } else {
            unsaid.push_back(windows[i]);
            unsaid_.insert(windows[i]);
        }
    }
    const auto creators = connection_.creatorProcesses(unsaid);
    for (std::size_t i = 0, next = 0; i < windows.size(); ++i) {
        if (!processes[i]) {
            processes[i] = creators[next++];
        }
    }
    return processes;
}

xcb_atom_t X11Applications::processAtom() {
    return connection_.atom("_NET_WM_PID");
}

void X11Applications::addRegularityRequests(xcb_window_t window,
                                            std::vector<XcbConnection::PropertyRequest>& requests) {
    requests.push_back(XcbConnection::itemsRequest(window, connection_.atom("_NET_WM_STATE"),
                                                   XCB_ATOM_ATOM, windowAtomItems));
    requests.push_back(XcbConnection::itemsRequest(window, connection_.atom("_NET_WM_WINDOW_TYPE"),
                                                   XCB_ATOM_ATOM, windowAtomItems));
    requests.push_back(
        XcbConnection::itemsRequest(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1));
}

XcbConnection::PropertyRequest X11Applications::processRequest(xcb_window_t window) {
    return XcbConnection::itemsRequest(window, processAtom(), XCB_ATOM_CARDINAL, 1);
}

XcbConnection::PropertyRequest X11Applications::windowClassRequest(xcb_window_t window) {
    return XcbConnection::textRequest(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, windowClassBytes);
}

X11Applications::WindowClass X11Applications::windowClass(xcb_window_t window) {
    const std::string value =
        connection_.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, windowClassBytes)
            .value_or("");
    // "instance\0class\0"
    const std::size_t split = value.find('\0');
    WindowClass result;
    result.instance = Text::sanitizedUtf8(value.substr(0, split));
    if (split != std::string::npos) {
        const std::string rest = value.substr(split + 1);
        result.name = Text::sanitizedUtf8(rest.substr(0, rest.find('\0')));
    }
    return result;
}

bool X11Applications::isRegularWindow(xcb_window_t window) {
    const auto state = connection_.property32(window, connection_.atom("_NET_WM_STATE"),
                                              XCB_ATOM_ATOM, windowAtomItems);
    if (contains(state, connection_.atom("_NET_WM_STATE_SKIP_TASKBAR"))) {
        return false;
    }
    const auto types = connection_.property32(window, connection_.atom("_NET_WM_WINDOW_TYPE"),
                                              XCB_ATOM_ATOM, windowAtomItems);
    if (types.empty()) {
        // Untyped windows are normal unless transient for another (then a dialog).
        return connection_.property32(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1)
            .empty();
    }
    return contains(types, connection_.atom("_NET_WM_WINDOW_TYPE_NORMAL"));
}

std::vector<X11Applications::Client> X11Applications::clients() {
    std::vector<Client> found;
    const std::vector<xcb_window_t> windows = clientList();
    // Asked of every window at every activation: one round trip for all of them.
    const auto processes = processesOf(windows);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (processes[i]) {
            found.push_back({windows[i], *processes[i]});
        }
    }
    return found;
}

RunningApplication X11Applications::application(std::int32_t processIdentifier, xcb_window_t window,
                                                const std::vector<Client>& clients) {
    // The class and what tells a regular window, of every window of the process, in one
    // round trip.
    std::vector<XcbConnection::PropertyRequest> requests{windowClassRequest(window)};
    for (const Client& client : clients) {
        if (client.processIdentifier == processIdentifier) {
            addRegularityRequests(client.window, requests);
        }
    }
    connection_.prefetch(requests);
    WindowClass windowName = windowClass(window);
    if (windowName.instance.empty() && windowName.name.empty() && ownClass_ &&
        processIdentifier == static_cast<std::int32_t>(::getpid())) {
        windowName = *ownClass_;
    }
    const auto named = names_.identity(windowName.instance, windowName.name);
    RunningApplication result{processIdentifier, named.bundleIdentifier, named.localizedName,
                              ActivationPolicy::accessory};
    for (const Client& client : clients) {
        if (client.processIdentifier == processIdentifier && isRegularWindow(client.window)) {
            result.activationPolicy = ActivationPolicy::regular;
            break;
        }
    }
    return result;
}

std::optional<RunningApplication> X11Applications::ofWindow(xcb_window_t window) {
    if (window == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    const XcbConnection::ReadScope shared(connection_);
    // The window is asked along with the listed ones (it is usually one of them), and its
    // class with their processes.
    auto windows = clientList();
    auto listed = std::ranges::find(windows, window);
    if (listed == windows.end()) {
        listed = windows.insert(windows.end(), window);
    }
    const auto index = static_cast<std::size_t>(listed - windows.begin());
    // What tells a regular window is asked of all of them too: the application's windows
    // are among them, and one round trip serves the whole switch.
    std::vector<XcbConnection::PropertyRequest> requests{windowClassRequest(window)};
    for (const xcb_window_t each : windows) {
        requests.push_back(processRequest(each));
        addRegularityRequests(each, requests);
    }
    connection_.prefetch(requests);
    const auto pid = processesOf(windows)[index];
    if (!pid) {
        return std::nullopt;
    }
    return application(*pid, window, clients());
}

std::vector<RunningApplication> X11Applications::all() {
    const XcbConnection::ReadScope shared(connection_);
    const std::vector<Client> listed = clients();
    std::vector<RunningApplication> found;
    std::set<std::int32_t> seen;
    for (const Client& client : listed) {
        if (seen.insert(client.processIdentifier).second) {
            found.push_back(application(client.processIdentifier, client.window, listed));
        }
    }
    return found;
}

std::optional<RunningApplication>
X11Applications::runningApplication(std::int32_t processIdentifier) {
    const XcbConnection::ReadScope shared(connection_);
    const std::vector<Client> listed = clients();
    for (const Client& client : listed) {
        if (client.processIdentifier == processIdentifier) {
            return application(processIdentifier, client.window, listed);
        }
    }
    return std::nullopt;
}

std::vector<RunningApplication>
X11Applications::runningApplications(std::string_view bundleIdentifier) {
    const XcbConnection::ReadScope shared(connection_);
    std::vector<RunningApplication> found;
    for (RunningApplication& running : all()) {
        if (running.bundleIdentifier == bundleIdentifier) {
            found.push_back(std::move(running));
        }
    }
    return found;
}

} // namespace larkvale
