#include "CollectionInfra/PollScheduler.h"

#include <algorithm>
#include <cmath>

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
    if (pollers_.empty()) {
        return;
    }
    const Seconds shortest = std::ranges::min(pollers_, {}, [](const Poller* poller) {
                                 return poller->interval();
                             })->interval();
    // All timers start now, so a multiple's every so many ticks of the shortest timer come
    // exactly one of its own intervals apart, the first one interval from now. The shortest
    // timer's own lateness (a tenth of it) is within the multiple's.
    const double base = shortest.count();
    for (const Poller* poller : pollers_) {
        const double interval = poller->interval().count();
        const double multiple = interval / base;
        if (base > 0 && interval > base && multiple == std::floor(multiple) &&
            multiple * base == interval) {
            riders_.emplace(interval, Rider{static_cast<long>(multiple), 0});
        }
    }
    const double key = base;
    timers_.emplace(key, mainQueue_.scheduleRepeating(shortest, shortest / 10,
                                                      [this, key] { fireWithRiders(key); }));
    for (const Poller* poller : pollers_) {
        ensureTimer(poller->interval());
    }
}

void PollScheduler::stop() {
    assertMainThread(mainQueue_);
    timers_.clear();
    riders_.clear();
    isRunning_ = false;
}

void PollScheduler::ensureTimer(Seconds interval) {
    const double key = interval.count();
    if (timers_.contains(key) || riders_.contains(key)) {
        return;
    }
    // The timer is cancelled when the scheduler lets go of it, so the action never outlives
    // the scheduler.
    timers_.emplace(
        key, mainQueue_.scheduleRepeating(interval, interval / 10, [this, key] { fire(key); }));
}

void PollScheduler::fireWithRiders(double interval) {
    fire(interval);
    std::vector<double> due;
    for (auto& [riding, rider] : riders_) {
        if (++rider.ticks == rider.every) {
            rider.ticks = 0;
            due.push_back(riding);
        }
    }
    // A poll may stop the scheduler.
    for (const double riding : due) {
        if (riders_.contains(riding)) {
            fire(riding);
        }
    }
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
