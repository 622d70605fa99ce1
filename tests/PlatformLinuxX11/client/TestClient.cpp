// A small X client that plays an application in the X11 adapter tests: it maps windows of
// one WM_CLASS with its own _NET_WM_PID, then follows commands on stdin, one a line,
// answering "ok" once the server has carried each out:
//   title <window index> <text>   sets _NET_WM_NAME and WM_NAME
//   clipboard                     takes the CLIPBOARD selection
//   primary                       takes the PRIMARY selection
//   manager                       takes CLIPBOARD_MANAGER (plays a clipboard manager)
// Usage: larkvale-x11-test-client <instance> <class> <window count> [skip-taskbar] [no-pid]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* connection = nullptr;

xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

void setTitle(xcb_window_t window, const std::string& title) {
    const auto length = static_cast<uint32_t>(title.size());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"),
                        atom("UTF8_STRING"), 8, length, title.data());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, length, title.data());
}

// A round trip: every request before it has been carried out.
void roundTrip() {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::cerr
            << "usage: larkvale-x11-test-client <instance> <class> <windows> [skip-taskbar]\n";
        return 2;
    }
    const std::string instance = argv[1];
    const std::string windowClass = argv[2];
    const int count = std::atoi(argv[3]);
    bool skipTaskbar = false;
    bool withPid = true;
    for (int i = 4; i < argc; ++i) {
        skipTaskbar = skipTaskbar || std::string(argv[i]) == "skip-taskbar";
        withPid = withPid && std::string(argv[i]) != "no-pid";
    }

    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::cerr << "larkvale-x11-test-client: no X display\n";
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    std::string classValue = instance;
    classValue += '\0';
    classValue += windowClass;
    classValue += '\0';
    const uint32_t pid = static_cast<uint32_t>(getpid());

    std::vector<xcb_window_t> windows;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t window = xcb_generate_id(connection);
        const uint32_t values[] = {screen->white_pixel};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                          static_cast<int16_t>(40 + 60 * i), static_cast<int16_t>(40 + 40 * i), 320,
                          200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL, values);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, static_cast<uint32_t>(classValue.size()),
                            classValue.data());
        if (withPid) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"),
                                XCB_ATOM_CARDINAL, 32, 1, &pid);
        }
        // A user time of 0 asks the window manager not to focus the window when it maps it:
        // only the tests' activations move the focus.
        const uint32_t userTime = 0;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_USER_TIME"),
                            XCB_ATOM_CARDINAL, 32, 1, &userTime);
        if (skipTaskbar) {
            const xcb_atom_t state = atom("_NET_WM_STATE_SKIP_TASKBAR");
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"),
                                XCB_ATOM_ATOM, 32, 1, &state);
        }
        setTitle(window, windowClass + " " + std::to_string(i));
        xcb_map_window(connection, window);
        windows.push_back(window);
    }
    roundTrip();
    std::cout << "ready";
    for (const xcb_window_t window : windows) {
        std::cout << ' ' << window;
    }
    std::cout << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.starts_with("title ")) {
            const std::size_t space = line.find(' ', 6);
            const auto index =
                static_cast<std::size_t>(std::atoi(line.substr(6, space - 6).c_str()));
            if (index < windows.size() && space != std::string::npos) {
                setTitle(windows[index], line.substr(space + 1));
            }
        } else if (line == "clipboard" || line == "primary" || line == "manager") {
            const xcb_atom_t selection = line == "clipboard" ? atom("CLIPBOARD")
                                         : line == "primary" ? xcb_atom_t{XCB_ATOM_PRIMARY}
                                                             : atom("CLIPBOARD_MANAGER");
            xcb_set_selection_owner(connection, windows.front(), selection, XCB_CURRENT_TIME);
        }
        roundTrip();
        std::cout << "ok" << std::endl;
    }
    xcb_disconnect(connection);
    return 0;
}
