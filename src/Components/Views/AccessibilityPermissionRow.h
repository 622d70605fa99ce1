#pragma once

#include "Components/Views/ComponentWidget.h"

#include <functional>

namespace larkvale {

class ErrorText;
class PushButton;
class StatusLight;
class TextBlock;

/// Whether the Accessibility permission is granted, why it is needed, and buttons to open
/// the system's settings and to check again, and below them what went wrong with the last
/// press, when something did. Both buttons show whatever the state; the light changes only
/// when the owner passes a new state.
class AccessibilityPermissionRow : public ComponentWidget {
    Q_OBJECT

public:
    AccessibilityPermissionRow(const ViewEnvironment& environment, bool isTrusted,
                               const QString& explanation,
                               std::function<void()> onOpenSystemSettings,
                               std::function<void()> onRecheck, QWidget* parent = nullptr);

    void setTrusted(bool isTrusted);
    void setExplanation(const QString& explanation);
    /// Shows the text under the buttons; an empty one hides the line, taking no space.
    void setFailure(const QString& failure);

    StatusLight& light() const { return *light_; }
    TextBlock& explanation() const { return *explanation_; }
    PushButton& openSystemSettings() const { return *open_; }
    PushButton& recheck() const { return *recheck_; }
    ErrorText& failure() const { return *failure_; }

private:
    StatusLight* light_;
    TextBlock* explanation_;
    PushButton* open_;
    PushButton* recheck_;
    ErrorText* failure_;
};

} // namespace larkvale
