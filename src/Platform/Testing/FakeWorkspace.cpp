#include "Platform/Testing/FakeWorkspace.h"

namespace larkvale {

std::string FakeWorkspace::nameOf(WorkspaceNotification name) {
    switch (name) {
    case WorkspaceNotification::didActivateApplication:
        return "didActivateApplication";
    case WorkspaceNotification::willSleep:
        return "willSleep";
    case WorkspaceNotification::didWake:
        return "didWake";
    case WorkspaceNotification::screensDidSleep:
        return "screensDidSleep";
    case WorkspaceNotification::screensDidWake:
        return "screensDidWake";
    }
    return "unknown";
}

std::optional<RunningApplication> FakeWorkspace::frontmostApplication() {
    if (log.record("frontmostApplication")) {
        return std::nullopt;
    }
    return frontmost;
}

std::vector<RunningApplication> FakeWorkspace::runningApplications() {
    if (log.record("runningApplications")) {
        return {};
    }
    return running;
}

ObserverToken FakeWorkspace::addObserver(WorkspaceNotification name, Block block) {
    log.record("addObserver " + nameOf(name));
    return observers_.add(name, std::move(block));
}

void FakeWorkspace::removeObserver(ObserverToken token) {
    log.record("removeObserver " + std::to_string(token.value));
    observers_.remove(token);
}

void FakeWorkspace::activate(const RunningApplication& application) {
    frontmost = application;
    post({WorkspaceNotification::didActivateApplication, application});
}

} // namespace larkvale
