#pragma once

#include "Platform/NetworkAvailability.h"

namespace larkvale {

/// A network whose availability the test sets.
class ManualNetworkAvailability final : public NetworkAvailability {
public:
    explicit ManualNetworkAvailability(bool available = true) : available_(available) {}

    const Published<bool>& isAvailable() const override { return available_; }

    /// Reports `available` as the system would, published also when it does not change.
    void set(bool available) { available_.set(available); }

private:
    Publisher<bool> available_;
};

} // namespace larkvale
