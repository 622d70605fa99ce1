#include "Platform/Qt/Network/NetworkInformationAvailability.h"

#include <QNetworkInformation>

namespace larkvale {

namespace {

// "Unknown" counts as available: the backend has not found out yet, or cannot.
bool isUsable(QNetworkInformation::Reachability reachability) {
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

} // namespace

NetworkInformationAvailability::NetworkInformationAvailability() {
    auto* information = QNetworkInformation::instance();
    available_.set(isUsable(information->reachability()));
    // Delivered on this object's thread, whichever thread the backend reports from.
    QObject::connect(information, &QNetworkInformation::reachabilityChanged, &context_,
                     [this](QNetworkInformation::Reachability reachability) {
                         available_.set(isUsable(reachability));
                     });
}

} // namespace larkvale

// The module's entry point, looked up by name (QtNetworkAvailability::moduleEntry): the
// system's availability, or null where no backend loads and nothing could ever say the
// network came back. A C function, so a failure comes back as null, never as an exception.
extern "C" __attribute__((visibility("default"))) larkvale::NetworkAvailability*
larkvale_network_availability_v1() noexcept {
    try {
        if (!QNetworkInformation::loadBackendByFeatures(
                QNetworkInformation::Feature::Reachability) ||
            QNetworkInformation::instance() == nullptr) {
            return nullptr;
        }
        return new larkvale::NetworkInformationAvailability();
    } catch (...) {
        return nullptr;
    }
}
