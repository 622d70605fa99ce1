#pragma once

#include "Larkvale/InstallAlerts.h"

class QMessageBox;

namespace larkvale {

/// The move's alerts as the desktop's modal message boxes, brought to the front. Texts from
/// outside (paths, error descriptions) are shown as plain text.
class MessageBoxInstallAlerts final : public InstallAlerts {
public:
    bool confirmMove() override;
    void moveFailed(const std::string& informativeText) override;

    /// The question as confirmMove() shows it (for a look before it runs).
    static void prepareQuestion(QMessageBox& box);
    /// The failure as moveFailed() shows it.
    static void prepareFailure(QMessageBox& box, const std::string& informativeText);
};

} // namespace larkvale
