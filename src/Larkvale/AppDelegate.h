#pragma once

#include "Larkvale/AppContainer.h"

#include <functional>
#include <string>
#include <vector>

namespace larkvale {

/// The process's start and end: starts the container's services once, opens the first
/// window once, hands sign-in callbacks to the connection and stops collection on the way
/// out. Main thread only.
class AppDelegate {
public:
    using WindowOpener = std::function<void()>;

    /// `openMainWindow` shows the main window and brings the program to the front.
    AppDelegate(AppContainer& container, WindowOpener openMainWindow);

    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    void applicationDidFinishLaunching();
    /// Stops collection, then writes pending settings; once, however often the way out is
    /// taken.
    void applicationWillTerminate();
    /// Each URL to the connection, in the order given; one that is not a callback of the
    /// pending sign-in changes nothing there.
    void open(const std::vector<std::string>& urls);
    /// Brings the main window forward, as a second launch asks.
    void activate();

private:
    void handleLaunchIfReady();

    AppContainer& container_;
    const WindowOpener openMainWindow_;
    bool hasFinishedLaunching_ = false;
    bool hasHandledLaunch_ = false;
    bool hasTerminated_ = false;
};

} // namespace larkvale
