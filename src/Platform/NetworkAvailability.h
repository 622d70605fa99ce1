#pragma once

#include "Platform/Published.h"

namespace larkvale {

/// Whether the machine has a network path for requests to the backend, as the system sees
/// it. Used, and published, on the main thread.
class NetworkAvailability {
public:
    virtual ~NetworkAvailability() = default;

    /// True while the system reports a usable path, and whenever it cannot tell: a missed
    /// request costs a retry, a wrong "offline" would stop uploads for good.
    virtual const Published<bool>& isAvailable() const = 0;
};

} // namespace larkvale
