#include "CollectionInfra/PollScheduler.h"

namespace larkvale {

PollScheduler::PollScheduler(MainQueue& mainQueue, const Clock& clock)
    : mainQueue_(mainQueue), clock_(clock) {}

void PollScheduler::add(Poller& poller) {
    assertMainThread(mainQueue_);
    pollers_.push_back(&poller);
    if (isRunning_) {
        ensureTimer(poller.interval());
    }
}

void PollScheduler::start() {
    assertMainThread(mainQueue_);
    if (isRunning_) {
        return;
    }
    isRunning_ = true;
    for (Poller* poller : pollers_) {
        ensureTimer(poller->interval());
    }
}

void PollScheduler::stop() {
    assertMainThread(mainQueue_);
    timers_.clear();
    isRunning_ = false;
}

void PollScheduler::ensureTimer(Seconds interval) {
    const double key = interval.count();
    if (timers_.contains(key)) {
        return;
    }
    // The timer is cancelled when the scheduler lets go of it, so the action never outlives
    // the scheduler.
    timers_.emplace(
        key, mainQueue_.scheduleRepeating(interval, interval / 10, [this, key] { fire(key); }));
}

void PollScheduler::fire(double interval) {
    const Date now = clock_.now();
    // Pollers added by a poll start at the next tick; the count is taken first since adding
    // may move the list.
    const std::size_t count = pollers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Poller* poller = pollers_[i];
        if (poller->interval().count() == interval) {
            poller->poll(now);
        }
    }
}

} // namespace larkvale
