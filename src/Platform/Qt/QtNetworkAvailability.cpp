#include "Platform/Qt/QtNetworkAvailability.h"

#include <QNetworkInformation>

namespace larkvale {

namespace {

// "Unknown" counts as available: the backend has not found out yet, or cannot.
bool isUsable(QNetworkInformation::Reachability reachability) {
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

} // namespace

QtNetworkAvailability::QtNetworkAvailability() {
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return;
    }
    auto* information = QNetworkInformation::instance();
    if (information == nullptr) {
        return;
    }
    watching_ = true;
    available_.set(isUsable(information->reachability()));
    // Delivered on this object's thread, whichever thread the backend reports from.
    QObject::connect(information, &QNetworkInformation::reachabilityChanged, &context_,
                     [this](QNetworkInformation::Reachability reachability) {
                         available_.set(isUsable(reachability));
                     });
}

} // namespace larkvale
