#pragma once

#include "Components/Views/ComponentWidget.h"

namespace larkvale {

class Divider;

/// The Account page's arrangement from the top: the status, the actions in a row, a
/// divider, then the details; whatever height is left stays empty below them.
class AccountPageLayout : public ComponentWidget {
    Q_OBJECT

public:
    /// Takes ownership of the three views.
    AccountPageLayout(const ViewEnvironment& environment, QWidget* status, QWidget* actions,
                      QWidget* details, QWidget* parent = nullptr);

    QWidget& status() const { return *status_; }
    QWidget& actions() const { return *actions_; }
    Divider& divider() const { return *divider_; }
    QWidget& details() const { return *details_; }

private:
    QWidget* status_;
    QWidget* actions_;
    Divider* divider_;
    QWidget* details_;
};

} // namespace larkvale
