#include "Platform/Linux/X11Applications.h"

#include "Platform/Text.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <system_error>
#include <xcb/res.h>

namespace larkvale {

namespace {

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

bool contains(const std::vector<std::uint32_t>& items, std::uint32_t item) {
    return std::ranges::find(items, item) != items.end();
}

} // namespace

X11Applications::X11Applications(XcbConnection& connection,
                                 std::vector<std::filesystem::path> dataDirectories,
                                 std::vector<std::string> localeSuffixes)
    : connection_(connection), dataDirectories_(std::move(dataDirectories)),
      localeSuffixes_(std::move(localeSuffixes)) {}

std::vector<xcb_window_t> X11Applications::clientList() {
    return connection_.property32(connection_.root(), connection_.atom("_NET_CLIENT_LIST"),
                                  XCB_ATOM_WINDOW);
}

std::optional<std::int32_t> X11Applications::processOf(xcb_window_t window) {
    return processOf(window, connection_.property32(window, connection_.atom("_NET_WM_PID"),
                                                    XCB_ATOM_CARDINAL, 1));
}

std::optional<std::int32_t> X11Applications::processOf(xcb_window_t window,
                                                       const std::vector<std::uint32_t>& pid) {
    if (!pid.empty() && pid.front() > 0 && pid.front() <= 0x7fffffffU) {
        return static_cast<std::int32_t>(pid.front());
    }
    // Clients that do not set the property (some toolkits, remote ones) are still known to
    // the server when they are local.
    if (!connection_.hasExtension(&xcb_res_id)) {
        return std::nullopt;
    }
    xcb_connection_t* c = connection_.connection();
    const xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    std::unique_ptr<xcb_res_query_client_ids_reply_t, decltype(&std::free)> reply(
        xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr),
        &std::free);
    connection_.scheduleDispatch();
    if (!reply) {
        return std::nullopt;
    }
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem > 0;
         xcb_res_client_id_value_next(&ids)) {
        if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) != 0 &&
            xcb_res_client_id_value_value_length(ids.data) == 1) {
            const std::uint32_t value = *xcb_res_client_id_value_value(ids.data);
            if (value > 0 && value <= 0x7fffffffU) {
                return static_cast<std::int32_t>(value);
            }
        }
    }
    return std::nullopt;
}

X11Applications::WindowClass X11Applications::windowClass(xcb_window_t window) {
    const std::string value =
        connection_.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 1024).value_or("");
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
    const auto state =
        connection_.property32(window, connection_.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
    if (contains(state, connection_.atom("_NET_WM_STATE_SKIP_TASKBAR"))) {
        return false;
    }
    const auto types =
        connection_.property32(window, connection_.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 64);
    if (types.empty()) {
        // Untyped windows are normal unless transient for another (then a dialog).
        return connection_.property32(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1)
            .empty();
    }
    return contains(types, connection_.atom("_NET_WM_WINDOW_TYPE_NORMAL"));
}

void X11Applications::loadEntriesIfChanged() {
    std::vector<std::filesystem::file_time_type> stamp;
    for (const auto& directory : dataDirectories_) {
        std::error_code error;
        stamp.push_back(std::filesystem::last_write_time(directory / "applications", error));
    }
    if (entriesLoaded_ && stamp == entriesStamp_) {
        return;
    }
    entries_ = DesktopEntry::applications(dataDirectories_, localeSuffixes_);
    entriesStamp_ = std::move(stamp);
    entriesLoaded_ = true;
    identities_.clear();
}

X11Applications::Identity X11Applications::identity(const WindowClass& windowClass) {
    loadEntriesIfChanged();
    const auto key = std::make_tuple(windowClass.instance, windowClass.name);
    if (const auto found = identities_.find(key); found != identities_.end()) {
        return found->second;
    }
    const DesktopEntry* match = nullptr;
    const auto isClass = [&](std::string_view value) {
        return !value.empty() && (value == windowClass.name || value == windowClass.instance);
    };
    for (const auto& [id, entry] : entries_) {
        if (isClass(entry.startupWMClass)) {
            match = &entry;
            break;
        }
    }
    if (match == nullptr) {
        const std::string name = lowerAscii(windowClass.name);
        const std::string instance = lowerAscii(windowClass.instance);
        for (const auto& [id, entry] : entries_) {
            const std::string lowerId = lowerAscii(id);
            if ((!name.empty() && lowerId == name) || (!instance.empty() && lowerId == instance)) {
                match = &entry;
                break;
            }
        }
    }
    Identity result;
    if (match != nullptr) {
        result.bundleIdentifier = match->id;
        if (!match->name.empty()) {
            result.localizedName = match->name;
        }
    } else if (!windowClass.name.empty()) {
        result.localizedName = windowClass.name;
    } else if (!windowClass.instance.empty()) {
        result.localizedName = windowClass.instance;
    }
    identities_.emplace(key, result);
    return result;
}

std::vector<X11Applications::Client> X11Applications::clients() {
    std::vector<Client> found;
    const std::vector<xcb_window_t> windows = clientList();
    // Asked of every window at every activation: one round trip for all of them.
    const auto pids =
        connection_.property32(windows, connection_.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 1);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (const auto pid = processOf(windows[i], pids[i])) {
            found.push_back({windows[i], *pid});
        }
    }
    return found;
}

RunningApplication X11Applications::application(std::int32_t processIdentifier, xcb_window_t window,
                                                const std::vector<Client>& clients) {
    const Identity named = identity(windowClass(window));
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
    const auto pid = processOf(window);
    if (window == XCB_WINDOW_NONE || !pid) {
        return std::nullopt;
    }
    return application(*pid, window, clients());
}

std::vector<RunningApplication> X11Applications::all() {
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
    std::vector<RunningApplication> found;
    for (RunningApplication& running : all()) {
        if (running.bundleIdentifier == bundleIdentifier) {
            found.push_back(std::move(running));
        }
    }
    return found;
}

} // namespace larkvale
