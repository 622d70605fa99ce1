#pragma once

#include "Platform/ObserverToken.h"
#include "Platform/RunningApplication.h"

#include <functional>
#include <optional>
#include <vector>

namespace larkvale {

/// What the workspace announces.
enum class WorkspaceNotification {
    /// Another application became frontmost; the note names it.
    didActivateApplication,
    /// The system is about to sleep: sent before it does, while there is still time to
    /// write.
    willSleep,
    /// The system woke from sleep.
    didWake,
    /// The displays went to sleep (power saving), with the system still running.
    screensDidSleep,
    /// The displays woke.
    screensDidWake,
};

/// One announcement of the workspace.
struct WorkspaceNote {
    WorkspaceNotification name = WorkspaceNotification::didActivateApplication;
    /// The application that became frontmost; only with didActivateApplication, and even
    /// then it may be missing.
    std::optional<RunningApplication> application{};

    bool operator==(const WorkspaceNote&) const = default;
};

/// The user's desktop session: which application is frontmost, which run, and the
/// announcements of activation, system sleep and display sleep.
///
/// Used on the main thread. Observers are called on the main thread, one note at a time,
/// from their registration until their removal (never after removeObserver returns).
class Workspace {
public:
    using Block = std::function<void(const WorkspaceNote&)>;

    Workspace() = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    virtual ~Workspace() = default;

    /// The application whose window has focus; none when no application's does (an empty
    /// desktop) or it cannot be told.
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    /// The applications of the session, in the desktop's own order.
    virtual std::vector<RunningApplication> runningApplications() = 0;

    /// Calls `block` with every later note of `name`. Each call registers anew.
    virtual ObserverToken addObserver(WorkspaceNotification name, Block block) = 0;
    /// Ends that registration; an unknown or removed token changes nothing.
    virtual void removeObserver(ObserverToken token) = 0;
};

} // namespace larkvale
