#pragma once

#include <chrono>
#include <functional>

namespace larkvale {

/// Runs Qt's event loop until `condition` holds or `timeout` passes; returns whether the
/// condition held. For the few tests that need Qt's real event loop and real time.
bool processEventsUntil(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));

/// Runs Qt's event loop for `duration`, for checking that something does not happen.
void processEventsFor(std::chrono::milliseconds duration);

} // namespace larkvale
