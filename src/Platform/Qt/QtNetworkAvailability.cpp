#include "Platform/Qt/QtNetworkAvailability.h"

#include "Platform/LoadableModule.h"

namespace larkvale {

QtNetworkAvailability::QtNetworkAvailability()
    : QtNetworkAvailability(LoadableModule::location(LARKVALE_QT_NETWORK_MODULE_NAME)) {}

QtNetworkAvailability::QtNetworkAvailability(std::filesystem::path module)
    : module_(std::move(module)) {}

QtNetworkAvailability::~QtNetworkAvailability() = default;

const Published<bool>& QtNetworkAvailability::isAvailable() const {
    load();
    return system_ ? system_->isAvailable() : cannotTell_;
}

bool QtNetworkAvailability::isWatching() const {
    load();
    return system_ != nullptr;
}

void QtNetworkAvailability::load() const {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    try {
        system_.reset(LoadableModule::entryPoint<NetworkAvailability*()>(module_, moduleEntry)());
    } catch (const LoadableModule::LoadError&) {
        // Without the module nothing can say the network went away: it counts as available.
    }
}

} // namespace larkvale
