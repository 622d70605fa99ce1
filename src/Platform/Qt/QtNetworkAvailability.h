#pragma once

#include "Platform/NetworkAvailability.h"

#include <QObject>

namespace larkvale {

/// Network availability from Qt's QNetworkInformation: available unless its backend reports
/// the machine disconnected. Where no backend loads (no NetworkManager, a container) the
/// network counts as available for good, and requests find out for themselves.
///
/// Construct it on the application's thread once the QCoreApplication exists.
class QtNetworkAvailability final : public NetworkAvailability {
public:
    QtNetworkAvailability();

    QtNetworkAvailability(const QtNetworkAvailability&) = delete;
    QtNetworkAvailability& operator=(const QtNetworkAvailability&) = delete;

    const Published<bool>& isAvailable() const override { return available_; }

    /// Whether a backend loaded, i.e. whether the value follows the system at all.
    bool isWatching() const { return watching_; }

private:
    Publisher<bool> available_{true};
    bool watching_ = false;
    // Ties the reachability connection to this object's life and thread.
    QObject context_;
};

} // namespace larkvale
