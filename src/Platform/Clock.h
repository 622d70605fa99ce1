#pragma once

#include "Platform/Date.h"

namespace larkvale {

/// Where the logic reads the current time, so that tests can set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;
};

/// The system's wall clock.
class SystemClock final : public Clock {
public:
    Date now() const override { return toDate(std::chrono::system_clock::now()); }
};

} // namespace larkvale
