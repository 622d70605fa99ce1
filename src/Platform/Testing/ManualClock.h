#pragma once

#include "Platform/Clock.h"

#include <atomic>

namespace larkvale {

/// A clock that moves only when told to. Readable from any thread, since background work
/// under test reads it too.
class ManualClock final : public Clock {
public:
    explicit ManualClock(Date start = Date{}) : now_(start) {}

    Date now() const override { return now_.load(); }
    void set(Date date) { now_.store(date); }
    void advance(Seconds duration) { set(now() + std::chrono::round<Date::duration>(duration)); }

private:
    std::atomic<Date> now_;
};

} // namespace larkvale
