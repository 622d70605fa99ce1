#pragma once

#include <string>

namespace larkvale {

/// The two alerts of moving the application into place; modal, in front of everything.
class InstallAlerts {
public:
    InstallAlerts() = default;
    InstallAlerts(const InstallAlerts&) = delete;
    InstallAlerts& operator=(const InstallAlerts&) = delete;
    virtual ~InstallAlerts() = default;

    /// Asks whether to move (InstallLocation's question texts); true only for the move
    /// button.
    virtual bool confirmMove() = 0;
    /// Tells that the move failed, with `informativeText` under the failure message.
    virtual void moveFailed(const std::string& informativeText) = 0;
};

} // namespace larkvale
