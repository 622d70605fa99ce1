#include "Larkvale/AppDelegate.h"

#include "Larkvale/ClickOutsideEndsEditing.h"

#include <utility>

namespace larkvale {

AppDelegate::AppDelegate(AppContainer& container, WindowOpener openWindow, SelfInstallation install)
    : container_(container), openWindow_(std::move(openWindow)), install_(std::move(install)) {}

void AppDelegate::applicationDidFinishLaunching() {
    // A copy that is moving itself quits: it starts nothing and opens no window.
    if (install_ && install_()) {
        return;
    }
    ClickOutsideEndsEditing::install();
    container_.start();
    hasFinishedLaunching_ = true;
    handleLaunchIfReady();
}

void AppDelegate::handleLaunchIfReady() {
    if (!hasFinishedLaunching_ || hasHandledLaunch_) {
        return;
    }
    hasHandledLaunch_ = true;
    if (container_.settings.settings().value().hasSeenPastDayPreview) {
        openWindow_(mainWindow);
    } else {
        isShowingFirstRunPreview_ = true;
        openWindow_(pastDayPreviewWindow);
    }
}

void AppDelegate::pastDayPreviewDidClose() {
    if (!isShowingFirstRunPreview_) {
        return;
    }
    isShowingFirstRunPreview_ = false;
    container_.settings.markPastDayPreviewSeen();
    openWindow_(mainWindow);
}

void AppDelegate::activate() {
    openWindow_(mainWindow);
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
