#pragma once

#include "Components/Views/ComponentWidget.h"

#include <optional>

namespace larkvale {

class StatusLight;
class TextLabel;

/// Whether the user is signed in (a neutral light, not a problem, when not), with the
/// account's name under it when known.
class ConnectionStatusView : public ComponentWidget {
    Q_OBJECT

public:
    ConnectionStatusView(const ViewEnvironment& environment, bool isConnected,
                         const std::optional<QString>& accountLabel = std::nullopt,
                         QWidget* parent = nullptr);

    void setConnected(bool isConnected);
    void setAccountLabel(const std::optional<QString>& accountLabel);

    StatusLight& light() const { return *light_; }
    /// The account line (hidden without a label).
    TextLabel& accountLabel() const { return *account_; }

private:
    StatusLight* light_;
    TextLabel* account_;
};

} // namespace larkvale
