#pragma once

#include "CollectionInfra/Poller.h"
#include "Platform/Clock.h"
#include "Platform/MainQueue.h"
#include "Platform/Timer.h"

#include <map>
#include <vector>

namespace larkvale {

/// Drives every poller of live collection from one repeating main-queue timer per distinct
/// interval, so pollers of one interval share one wake-up. Each timer may fire up to a tenth
/// of its interval late, which lets the system batch it with other work. Main thread only.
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
    void ensureTimer(Seconds interval);
    void fire(double interval);

    MainQueue& mainQueue_;
    const Clock& clock_;
    std::vector<Poller*> pollers_;
    // By exact interval: a poller of 15.000001 s gets a timer of its own.
    std::map<double, Timer> timers_;
    bool isRunning_ = false;
};

} // namespace larkvale
