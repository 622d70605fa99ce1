#pragma once

#include "Platform/NetworkAvailability.h"

#include <filesystem>
#include <memory>

namespace larkvale {

/// Network availability from Qt's QNetworkInformation: available unless its backend reports
/// the machine disconnected. Qt Network lives in a module of its own (PlatformQtNetwork),
/// opened at the first question, so a launch that never asks never maps it. Where no backend
/// loads (no NetworkManager, a container) or the module cannot be opened, the network counts
/// as available for good, and requests find out for themselves.
///
/// Use it on the application's thread once the QCoreApplication exists.
class QtNetworkAvailability final : public NetworkAvailability {
public:
    /// The module's entry point: a C function taking nothing and returning a new
    /// NetworkAvailability, or null where no backend loads. Its name changes with anything
    /// that crosses between program and module.
    static constexpr const char* moduleEntry = "larkvale_network_availability_v1";

    /// Uses the module where LoadableModule::location puts it.
    QtNetworkAvailability();
    /// Uses the module at `module`, an absolute path.
    explicit QtNetworkAvailability(std::filesystem::path module);
    ~QtNetworkAvailability() override;

    QtNetworkAvailability(const QtNetworkAvailability&) = delete;
    QtNetworkAvailability& operator=(const QtNetworkAvailability&) = delete;

    const Published<bool>& isAvailable() const override;

    /// Whether a backend loaded, i.e. whether the value follows the system at all.
    bool isWatching() const;

private:
    void load() const;

    std::filesystem::path module_;
    mutable bool loaded_ = false;
    mutable std::unique_ptr<NetworkAvailability> system_;
    Publisher<bool> cannotTell_{true};
};

} // namespace larkvale
