#pragma once

#include "Platform/Linux/WaylandConnection.h"
#include "Support/TemporaryDirectory.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace larkvale::Support {

/// The compositor scripts/with-wayland started for this run.
enum class Compositor { sway, kwin, mutter };

/// A window of its own process: the Qt test window (native Wayland, or X11 under Xwayland),
/// a GTK dialog (zenity) or foot (a terminal). Each says which desktop entry started it, as
/// a desktop's launcher does.
class WaylandClient {
public:
    enum class Display { wayland, x11 };

    /// The Qt test window with that application id and title.
    static std::unique_ptr<WaylandClient> window(const std::string& appId, const std::string& title,
                                                 Display display = Display::wayland);
    /// A GTK dialog with that title, launched from that application's desktop entry.
    static std::unique_ptr<WaylandClient> dialog(const std::string& appId,
                                                 const std::string& title);
    /// foot with that application id and title.
    static std::unique_ptr<WaylandClient> terminal(const std::string& appId,
                                                   const std::string& title);
    /// A plain window that asks the compositor for activation tokens, as a launcher does.
    static std::unique_ptr<WaylandClient> launcher(const std::string& appId,
                                                   const std::string& title);
    ~WaylandClient();
    WaylandClient(const WaylandClient&) = delete;
    WaylandClient& operator=(const WaylandClient&) = delete;

    const std::string& appId() const { return appId_; }
    pid_t processIdentifier() const { return pid_; }
    /// The launcher only: a token the compositor issued it for its last input; empty when
    /// the compositor offers no activation.
    std::string activationToken();
    /// Whether it answers commands (the Qt window and the launcher).
    bool talks() const { return output_ != nullptr; }
    /// The Qt window only: sends one command and waits until it was carried out.
    void command(const std::string& line);
    /// Whether the compositor made it the active window, where that can be told for sure:
    /// the Qt window on X11 says so itself, the GTK dialog through its accessibility tree.
    /// A native Qt window cannot (Qt 6.4 may keep a deactivation Mutter sent), nor can foot.
    std::optional<bool> isActive();
    /// What the window itself says of its state, true or not (false where it cannot say).
    bool saysActive();
    /// How many key presses the window has received, which the compositor sends only to the
    /// window with the keyboard's focus; only the native Qt window and the launcher can tell.
    std::optional<int> keyPresses();
    /// On Mutter: whether the window is up.
    bool isShown();
    /// The clients alive now, oldest first.
    static const std::vector<WaylandClient*>& all();

private:
    enum class Kind { qtWayland, qtX11, dialog, terminal, launcher };

    WaylandClient(Kind kind, std::string appId, const std::vector<std::string>& arguments,
                  std::vector<std::string> environment);
    std::string ask(const std::string& line);

    Kind kind_;
    std::string appId_;
    pid_t pid_ = 0;
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
};

/// A test beside the compositor of scripts/with-wayland, with a Qt event loop to read our
/// own connection to it and desktop entries for the test clients.
class WaylandTest : public testing::Test {
protected:
    void SetUp() override;

    static Compositor compositor();
    /// Runs the event loop until `condition` holds (false after 20 s).
    bool waitUntil(const std::function<bool()>& condition);
    /// Makes the client's window the active one, as the user would.
    void activate(WaylandClient& client);
    void activateInMutter(WaylandClient& client);
    /// What swaymsg with these arguments prints (a command's reply, or the tree with
    /// "-t", "get_tree").
    static std::string swayMessage(const std::vector<std::string>& arguments);
    /// Gives sway a command over its IPC socket.
    static void swayCommand(const std::string& command) { swayMessage({command}); }
    /// Presses and releases Shift on Mutter, input the focused window gets and ignores.
    void pressShiftInMutter();
    /// Presses Ctrl+Q on Mutter, for the window that has the keyboard.
    void pressControlQInMutter();
    /// Closes the active window on Mutter, as Alt+F4 does.
    void closeActiveWindowInMutter();
    /// Returns `client` once its window is up, on Mutter, where a window switch before then
    /// would not reach it (elsewhere the tests wait for the source to list it). There a window
    /// that counts its key presses is returned with the keyboard's focus.
    std::unique_ptr<WaylandClient> shown(std::unique_ptr<WaylandClient> client);
    /// The names in that process's accessibility tree, as a screen reader reads them.
    static std::vector<std::string> accessibleNames(pid_t pid);
    /// Presses the first element of that name in that process's accessibility tree, as a
    /// screen reader's user does; whether there was one that took the press.
    static bool pressAccessible(pid_t pid, const std::string& name);
    /// Switches the desktop's accessibility on or off, as its own settings do, and waits
    /// until the accessibility bus launcher holds it.
    static void setAccessibility(bool enabled);
    /// The data folder holding the test clients' desktop entries.
    std::filesystem::path dataDirectory() const { return data.path(); }

    std::unique_ptr<WaylandConnection> connection;
    TemporaryDirectory data;
};

} // namespace larkvale::Support
