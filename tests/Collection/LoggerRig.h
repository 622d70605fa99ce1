#pragma once

#include "Collection/ActivityLogger.h"
#include "CollectionInfra/EventRecorder.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Platform/Testing/FakeAccessibility.h"
#include "Platform/Testing/FakeAudioHardware.h"
#include "Platform/Testing/FakeInputCounters.h"
#include "Platform/Testing/FakePowerAssertions.h"
#include "Platform/Testing/FakePresenceCenter.h"
#include "Platform/Testing/FakeProcessTable.h"
#include "Platform/Testing/FakeRunningApplications.h"
#include "Platform/Testing/FakeWorkspace.h"
#include "Support/CollectionRig.h"

#include <string>
#include <vector>

namespace larkvale {

/// The desktop as fakes: one of each port.
struct FakeDesktop {
    explicit FakeDesktop(ManualClock& clock) : accessibility(&clock) {}

    DesktopPorts ports() {
        return {workspace,     applications, presence,        accessibility,
                inputCounters, audio,        powerAssertions, processes};
    }

    /// Makes the application run and, when `frontmost`, the frontmost one.
    void run(const RunningApplication& application, bool frontmost = false) {
        applications.applications.push_back(application);
        workspace.running.push_back(application);
        if (frontmost) {
            workspace.frontmost = application;
        }
    }

    FakeWorkspace workspace;
    FakeRunningApplications applications;
    FakePresenceCenter presence;
    FakeAccessibility accessibility;
    FakeInputCounters inputCounters;
    FakeAudioHardware audio;
    FakePowerAssertions powerAssertions;
    FakeProcessTable processes;
};

inline RunningApplication application(std::int32_t pid, std::string name,
                                      std::string identifier = {}) {
    RunningApplication app{.processIdentifier = pid, .localizedName = std::move(name)};
    if (!identifier.empty()) {
        app.bundleIdentifier = std::move(identifier);
    }
    return app;
}

/// A logger over fake ports, whose stored events and minute rows land in one journal in the
/// order they were handed over.
struct LoggerRig {
    LoggerRig() {
        stored = recorder.eventPublisher().connect(
            [this](const Event& event) { rig.journal.record(event); });
    }

    std::vector<std::string> lines() const { return rig.journal.lines(); }
    /// The journal's lines from `first` on.
    std::vector<std::string> linesFrom(std::size_t first) const {
        const auto all = lines();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
    }

    Support::CollectionRig rig;
    FakeDesktop desktop{rig.clock};
    InMemoryEventStore store;
    EventRecorder recorder{rig.settingsProvider(), store, rig.queue};
    PurposeTable purposes;
    ActivityLogger logger{recorder,
                          rig.journal,
                          rig.settingsProvider(),
                          [this] { return purposes; },
                          "device-1",
                          desktop.ports(),
                          rig.clock,
                          rig.queue,
                          rig.zone};
    Connection stored;
};

} // namespace larkvale
