#pragma once

#include "Collection/DesktopPorts.h"

namespace larkvale {

/// The desktop as collection sees it where a source cannot be read (a Wayland session, a
/// bus that is not there): nothing is frontmost, nothing is announced, counters stay still.
/// Collection then records only its own start and stop.
class AbsentDesktop final : public Workspace,
                            public RunningApplications,
                            public PresenceCenter,
                            public Accessibility,
                            public InputCounters,
                            public AudioHardware,
                            public PowerAssertions,
                            public ProcessTable {
public:
    AbsentDesktop() = default;

    DesktopPorts ports();

    std::optional<RunningApplication> frontmostApplication() override { return std::nullopt; }
    std::vector<RunningApplication> runningApplications() override { return {}; }
    ObserverToken addObserver(WorkspaceNotification name, Workspace::Block block) override;
    void removeObserver(ObserverToken) override {}

    std::optional<RunningApplication> runningApplication(std::int32_t) override {
        return std::nullopt;
    }
    std::vector<RunningApplication> runningApplications(std::string_view) override { return {}; }

    ObserverToken addObserver(std::string_view name, PresenceCenter::Block block) override;

    bool isProcessTrusted() override { return false; }
    bool isProcessTrustedWithPrompt() override { return false; }
    void setMessagingTimeout(Seconds) override {}
    AccessibilityElement applicationElement(std::int32_t processIdentifier) override;
    std::unique_ptr<AccessibilityObserver>
    createObserver(std::int32_t, AccessibilityObserver::Callback) override {
        return nullptr;
    }
    AccessibilityResult<AccessibilityValue> copyAttributeValue(const AccessibilityElement&,
                                                               std::string_view) override;
    AccessibilityResult<bool> isAttributeSettable(const AccessibilityElement&,
                                                  std::string_view) override;
    AccessibilityError setAttributeValue(const AccessibilityElement&, std::string_view,
                                         const AccessibilityValue&) override;

    std::uint32_t eventSourceCounter(InputEventType) override { return 0; }
    ScreenPoint mouseLocation() override { return {}; }
    std::int64_t pasteboardChangeCount() override { return 0; }

    std::optional<std::vector<AudioObjectID>> processObjectList() override { return std::nullopt; }
    std::optional<std::string> processBundleIdentifier(AudioObjectID) override {
        return std::nullopt;
    }
    std::optional<std::int32_t> processPID(AudioObjectID) override { return std::nullopt; }
    std::optional<std::uint32_t> processIsRunningOutput(AudioObjectID) override {
        return std::nullopt;
    }
    std::optional<std::uint32_t> processIsRunningInput(AudioObjectID) override {
        return std::nullopt;
    }

    std::optional<std::vector<ProcessPowerAssertions>> assertionsByProcess() override {
        return std::nullopt;
    }

    std::int32_t currentProcessIdentifier() override;
    std::optional<std::int32_t> parentProcessIdentifier(std::int32_t) override {
        return std::nullopt;
    }

private:
    std::uint64_t nextToken_ = 1;
};

} // namespace larkvale
