#pragma once

#include "Platform/ObserverRegistry.h"
#include "Platform/Testing/CallLog.h"
#include "Platform/Workspace.h"

#include <optional>
#include <string>
#include <vector>

namespace larkvale {

/// A desktop session the test scripts: it sets the frontmost application and posts notes.
/// Failing "frontmostApplication" gives none.
class FakeWorkspace final : public Workspace {
public:
    static std::string nameOf(WorkspaceNotification name);

    std::optional<RunningApplication> frontmostApplication() override;
    std::vector<RunningApplication> runningApplications() override;
    /// Logged as "addObserver <name>", "removeObserver <token>".
    ObserverToken addObserver(WorkspaceNotification name, Block block) override;
    void removeObserver(ObserverToken token) override;

    /// Delivers a note to the observers of its name, as the desktop would.
    void post(const WorkspaceNote& note) { observers_.post(note.name, note); }
    /// Makes `application` frontmost and announces it.
    void activate(const RunningApplication& application);

    std::size_t observerCount() const { return observers_.count(); }
    std::size_t observerCount(WorkspaceNotification name) const { return observers_.count(name); }

    std::optional<RunningApplication> frontmost;
    std::vector<RunningApplication> running;
    CallLog log;

private:
    ObserverRegistry<WorkspaceNotification, WorkspaceNote> observers_;
};

} // namespace larkvale
