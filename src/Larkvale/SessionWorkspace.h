#pragma once

#include "Platform/Connection.h"
#include "Platform/Linux/LogindSession.h"
#include "Platform/ObserverRegistry.h"
#include "Platform/Workspace.h"

#include <map>

namespace larkvale {

/// The workspace of the whole session: what the display server tells (the frontmost
/// application, activations, display sleep) from `desktop`, and system sleep and wake from
/// logind, which the display server never sees. Main thread only.
class SessionWorkspace final : public Workspace {
public:
    /// Both must outlive this object.
    SessionWorkspace(Workspace& desktop, LogindSession& session);
    ~SessionWorkspace() override;

    std::optional<RunningApplication> frontmostApplication() override;
    std::vector<RunningApplication> runningApplications() override;
    ObserverToken addObserver(WorkspaceNotification name, Block block) override;
    void removeObserver(ObserverToken token) override;

private:
    static bool isSystemSleep(WorkspaceNotification name);

    Workspace& desktop_;
    ObserverRegistry<WorkspaceNotification, WorkspaceNote> observers_;
    // The display server is asked for a notification only while someone here wants it.
    std::map<WorkspaceNotification, ObserverToken> desktopRegistrations_;
    Connection willSleep_;
    Connection didWake_;
};

} // namespace larkvale
