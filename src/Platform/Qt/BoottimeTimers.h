#pragma once

#include "Platform/ContinuousTimers.h"

#include <memory>

namespace larkvale {

/// Continuous timers on the boot-time clock, which counts suspend: each timer is a timerfd
/// on CLOCK_BOOTTIME watched by Qt's event loop. Construct on the application's thread once
/// the QCoreApplication exists; timers still pending when it goes are dropped.
class BoottimeTimers final : public ContinuousTimers {
public:
    BoottimeTimers();
    ~BoottimeTimers() override;
    BoottimeTimers(const BoottimeTimers&) = delete;
    BoottimeTimers& operator=(const BoottimeTimers&) = delete;

    Timer after(Seconds delay, std::function<void()> work) override;

private:
    class Pending;
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace larkvale
