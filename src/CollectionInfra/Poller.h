#pragma once

#include "Platform/Date.h"

namespace larkvale {

/// Something polled by the PollScheduler every `interval()`; every poller of one interval
/// is polled on the same tick with the same instant. Main thread only.
class Poller {
public:
    Poller() = default;
    Poller(const Poller&) = delete;
    Poller& operator=(const Poller&) = delete;
    virtual ~Poller() = default;

    /// Fixed for the poller's life: the scheduler groups pollers by it exactly.
    virtual Seconds interval() const = 0;
    virtual void poll(Date at) = 0;
};

} // namespace larkvale
