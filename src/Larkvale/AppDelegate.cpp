#include "Larkvale/AppDelegate.h"

#include <utility>

namespace larkvale {

AppDelegate::AppDelegate(AppContainer& container, WindowOpener openMainWindow)
    : container_(container), openMainWindow_(std::move(openMainWindow)) {}

void AppDelegate::applicationDidFinishLaunching() {
    container_.start();
    hasFinishedLaunching_ = true;
    handleLaunchIfReady();
}

void AppDelegate::handleLaunchIfReady() {
    if (!hasFinishedLaunching_ || hasHandledLaunch_) {
        return;
    }
    hasHandledLaunch_ = true;
    // The first-run preview window does not exist yet: every launch opens the main window.
    activate();
}

void AppDelegate::activate() {
    openMainWindow_();
    container_.pruneOldDataInBackground();
}

void AppDelegate::applicationWillTerminate() {
    if (hasTerminated_) {
        return;
    }
    hasTerminated_ = true;
    container_.stop();
}

void AppDelegate::open(const std::vector<std::string>& urls) {
    for (const auto& url : urls) {
        container_.connection.handleCallback(url);
    }
}

} // namespace larkvale
