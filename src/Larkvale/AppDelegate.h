#pragma once

#include "Larkvale/AppContainer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The process's start and end: starts the container's services once, opens the first
/// window once (the 24-hour preview on the very first run, else the main window), hands
/// sign-in callbacks to the connection and stops collection on the way out. Main thread
/// only.
class AppDelegate {
public:
    /// Opens (or brings forward) a window by its identifier.
    using WindowOpener = std::function<void(std::string_view identifier)>;

    /// The launch's self-installation step: true when the program is moving itself and
    /// quitting, so nothing may start.
    using SelfInstallation = std::function<bool()>;

    static constexpr std::string_view mainWindow = "main";
    static constexpr std::string_view pastDayPreviewWindow = "past-day-preview";

    /// `install`, when given, runs first at launch (builds that can update themselves).
    AppDelegate(AppContainer& container, WindowOpener openWindow, SelfInstallation install = {});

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
    /// The preview window closed: after the first-run preview, it is marked seen and the
    /// main window opens; a preview opened from the tray closes without effect.
    void pastDayPreviewDidClose();

    bool isShowingFirstRunPreview() const { return isShowingFirstRunPreview_; }

private:
    void handleLaunchIfReady();

    AppContainer& container_;
    const WindowOpener openWindow_;
    const SelfInstallation install_;
    bool hasFinishedLaunching_ = false;
    bool hasHandledLaunch_ = false;
    bool isShowingFirstRunPreview_ = false;
    bool hasTerminated_ = false;
};

} // namespace larkvale
