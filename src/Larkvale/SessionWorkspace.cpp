#include "Larkvale/SessionWorkspace.h"

namespace larkvale {

SessionWorkspace::SessionWorkspace(Workspace& desktop, LogindSession& session)
    : desktop_(desktop), willSleep_(session.willSleep().connect([this] {
          observers_.post(WorkspaceNotification::willSleep,
                          WorkspaceNote{.name = WorkspaceNotification::willSleep});
      })),
      didWake_(session.didWake().connect([this] {
          observers_.post(WorkspaceNotification::didWake,
                          WorkspaceNote{.name = WorkspaceNotification::didWake});
      })) {}

SessionWorkspace::~SessionWorkspace() {
    for (const auto& [name, token] : desktopRegistrations_) {
        desktop_.removeObserver(token);
    }
}

bool SessionWorkspace::isSystemSleep(WorkspaceNotification name) {
    return name == WorkspaceNotification::willSleep || name == WorkspaceNotification::didWake;
}

std::optional<RunningApplication> SessionWorkspace::frontmostApplication() {
    return desktop_.frontmostApplication();
}

std::vector<RunningApplication> SessionWorkspace::runningApplications() {
    return desktop_.runningApplications();
}

ObserverToken SessionWorkspace::addObserver(WorkspaceNotification name, Block block) {
    const auto token = observers_.add(name, std::move(block));
    if (!isSystemSleep(name) && !desktopRegistrations_.contains(name)) {
        desktopRegistrations_[name] = desktop_.addObserver(
            name, [this, name](const WorkspaceNote& note) { observers_.post(name, note); });
    }
    return token;
}

void SessionWorkspace::removeObserver(ObserverToken token) {
    observers_.remove(token);
    for (auto it = desktopRegistrations_.begin(); it != desktopRegistrations_.end();) {
        if (observers_.count(it->first) == 0) {
            desktop_.removeObserver(it->second);
            it = desktopRegistrations_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace larkvale
