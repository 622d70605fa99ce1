#pragma once

#include "Platform/NetworkAvailability.h"

#include <QObject>

namespace larkvale {

/// Network availability from Qt's QNetworkInformation: available unless its backend reports
/// the machine disconnected. Only the module holds it; the program reaches it through
/// QtNetworkAvailability, which opens the module.
class NetworkInformationAvailability final : public NetworkAvailability {
public:
    /// Made only once a backend has loaded (`QNetworkInformation::instance()` is set).
    NetworkInformationAvailability();

    NetworkInformationAvailability(const NetworkInformationAvailability&) = delete;
    NetworkInformationAvailability& operator=(const NetworkInformationAvailability&) = delete;

    const Published<bool>& isAvailable() const override { return available_; }

private:
    Publisher<bool> available_{true};
    // Ties the reachability connection to this object's life and thread.
    QObject context_;
};

} // namespace larkvale
