#pragma once

#include "Platform/Accessibility.h"
#include "Support/ChildProcess.h"
#include "Support/EventLoop.h"
#include "Support/TemporaryDirectory.h"

#include <chrono>
#include <string>
#include <unistd.h>

namespace larkvale::Support {

/// The small Qt form of the accessibility tests (tests/PlatformLinux/AccessibleForm) in a
/// process of its own on the test display, with its accessibility on, driven line by line:
/// "focus name|password|save", "type <text>".
class AccessibleForm {
public:
    explicit AccessibleForm(const std::string& program) {
        pid = spawn({program},
                    environmentWith({"QT_QPA_PLATFORM=xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
                                     "QT_ACCESSIBILITY=1"}),
                    commands.read, answers.write, (directory / "form.log").string());
        commands.closeRead();
        answers.closeWrite();
    }
    ~AccessibleForm() { stopProcess(pid); }
    AccessibleForm(const AccessibleForm&) = delete;
    AccessibleForm& operator=(const AccessibleForm&) = delete;

    bool started() {
        using namespace std::chrono_literals;
        return pid > 0 && readLine(answers.read, 15s) == "ready";
    }
    /// Sends a command and waits until the form has done it.
    bool send(const std::string& command) {
        using namespace std::chrono_literals;
        const std::string line = command + "\n";
        if (::write(commands.write, line.data(), line.size()) !=
            static_cast<ssize_t>(line.size())) {
            return false;
        }
        return readLine(answers.read, 15s) == "done " + command;
    }
    std::string log() const { return TemporaryDirectory::contentsOf(directory / "form.log"); }

    TemporaryDirectory directory;
    Pipe commands;
    Pipe answers;
    pid_t pid = -1;
};

/// Switches the session's accessibility on, as the user's yes does, and waits until the
/// launcher has answered: the first call starts it, which on a loaded machine takes a while.
inline bool switchAccessibilityOn() {
    using namespace std::chrono_literals;
    return runToEnd({"dbus-send", "--session", "--print-reply", "--reply-timeout=20000",
                     "--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                     "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"},
                    25s) == 0;
}

/// Switches the session's accessibility on and waits until `accessibility` answers as
/// trusted.
inline bool accessibilityBusAnswers(Accessibility& accessibility) {
    return switchAccessibilityOn() &&
           processEventsUntil([&] { return accessibility.isProcessTrusted(); },
                              std::chrono::seconds(20));
}

} // namespace larkvale::Support
