#pragma once

#include "Components/Binding.h"
#include "Components/InlineNotice.h"
#include "Components/Views/ComponentWidget.h"
#include "Core/ContextMetric.h"
#include "Core/EventType.h"
#include "Pages/SettingsPageModel.h"
#include "Pages/Views/AnnouncedBinding.h"
#include "Platform/ConnectionBag.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace larkvale {

class AccessibilityPermissionRow;
class BlocklistEditor;
class ErrorText;
class SettingStepperRow;
class SettingToggleRow;
class SettingsPageLayout;
class SettingsSection;

/// The Settings page: the Accessibility permission, the blocklist, the event types and the
/// per-minute context to record, the idle threshold, and the general actions. A switch that
/// cannot work without the permission says so, with a link that scrolls back up to it.
class SettingsPage : public ComponentWidget {
    Q_OBJECT

public:
    /// Opens the application's window with the given identifier.
    using OpenWindow = std::function<void(const std::string& windowIdentifier)>;

    /// The id the permission row is scrolled to by.
    static constexpr std::string_view permissionsId = "permissions";

    SettingsPage(std::shared_ptr<SettingsPageModel> model, OpenWindow openWindow,
                 const ViewEnvironment& environment, QWidget* parent = nullptr);
    ~SettingsPage() override;

    SettingsPageLayout& arrangement() const { return *layout_; }
    AccessibilityPermissionRow& permissionRow() const { return *permission_; }
    BlocklistEditor& blocklist() const { return *blocklist_; }
    /// The switch row of an event type, or of a per-minute metric.
    SettingToggleRow& row(EventType type) const;
    SettingToggleRow& row(ContextMetric metric) const;
    SettingStepperRow& idleThreshold() const { return *idle_; }
    /// The sections, top to bottom.
    const std::vector<SettingsSection*>& sections() const { return sections_; }
    /// What went wrong with the last download (hidden when nothing did).
    ErrorText& exportFailure() const { return *exportFailure_; }

private:
    struct Switch {
        SettingToggleRow* row;
        std::unique_ptr<AnnouncedBinding<bool>> isOn;
        std::function<bool()> isUnavailable;
    };

    SettingsSection* addSection(const QString& title, const std::optional<QString>& group,
                                const std::optional<QString>& footer);
    template <class Entry>
    void addSwitches(SettingsSection& section, const std::vector<Entry>& entries);
    void addGeneralSection();
    InlineNotice needsAccessibilityNotice();
    void refresh();

    std::shared_ptr<SettingsPageModel> model_;
    OpenWindow openWindow_;
    State<std::optional<std::string>> scrollTarget_;
    Emitter<> announcements_;
    SettingsPageLayout* layout_;
    std::vector<SettingsSection*> sections_;
    AccessibilityPermissionRow* permission_ = nullptr;
    BlocklistEditor* blocklist_ = nullptr;
    std::vector<Switch> switches_;
    std::unique_ptr<AnnouncedBinding<std::int64_t>> idleMinutes_;
    SettingStepperRow* idle_ = nullptr;
    ErrorText* exportFailure_ = nullptr;
    ConnectionBag subscriptions_;
};

} // namespace larkvale
