#pragma once

#include "CollectionInfra/Poller.h"
#include "Platform/Clock.h"
#include "Platform/MainQueue.h"
#include "Platform/Timer.h"

#include <map>
#include <vector>

namespace larkvale {

/// Drives every poller of live collection from repeating main-queue timers, so pollers of one
/// interval share one wake-up. Each tick may come up to a tenth of its interval late. The
/// shortest interval at start() has a timer; every longer one that is a whole multiple of it
/// ticks with every so many of its ticks, so the 5 s and 15 s polls share the 1 s wake-up
/// instead of waking the program on their own. Any other interval, and one first added while
/// running, has a timer of its own. Main thread only.
class PollScheduler {
public:
    /// Stopped, with no pollers. The queue and clock must outlive the scheduler.
    PollScheduler(MainQueue& mainQueue, const Clock& clock);

    PollScheduler(const PollScheduler&) = delete;
    PollScheduler& operator=(const PollScheduler&) = delete;

    /// Polled from the next tick of its interval on, after the pollers added before it. The
    /// poller must outlive the scheduler, or be removed with it.
    void add(Poller& poller);

    /// The first tick of each interval comes one interval after this call.
    void start();
    /// Cancels every timer; the pollers stay, so start() resumes with them.
    void stop();
    bool isRunning() const { return isRunning_; }

private:
    // An interval ticking with the shortest one's timer: at every `every`-th of its ticks.
    struct Rider {
        long every = 0;
        long ticks = 0;
    };

    void ensureTimer(Seconds interval);
    void fire(double interval);
    void fireWithRiders(double interval);

    MainQueue& mainQueue_;
    const Clock& clock_;
    std::vector<Poller*> pollers_;
    // By exact interval: a poller of 15.000001 s gets a timer of its own.
    std::map<double, Timer> timers_;
    std::map<double, Rider> riders_;
    bool isRunning_ = false;
};

} // namespace larkvale
