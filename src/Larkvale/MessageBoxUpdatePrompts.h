#pragma once

#include "AppUpdateControl/UpdateChecker.h"

namespace larkvale {

/// The update check's outcome as the desktop's message boxes. The feed's texts are shown as
/// plain text.
class MessageBoxUpdatePrompts final : public UpdatePrompts {
public:
    bool offerUpdate(const UpdateOffer& offer, const std::string& currentVersion) override;
    void reportUpToDate(const std::string& currentVersion) override;
    void reportFailure(const std::string& problem) override;
};

} // namespace larkvale
