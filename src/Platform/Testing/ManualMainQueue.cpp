#include "Platform/Testing/ManualMainQueue.h"

#include <algorithm>
#include <stdexcept>

namespace larkvale {

struct ManualMainQueue::ScheduledTimer final : Timer::Control {
    ScheduledTimer(ManualMainQueue& owner, TimerKey dueKey, Ticks repeatInterval,
                   Seconds repeatTolerance, std::function<void()> timerWork)
        : queue(owner), key(dueKey), interval(repeatInterval), tolerance(repeatTolerance),
          work(std::move(timerWork)) {}

    void cancel() override {
        if (active) {
            active = false;
            queue.cancel(key);
        }
    }
    bool isActive() const override { return active; }

    ManualMainQueue& queue;
    TimerKey key;
    const Ticks interval; // zero for a one-shot timer
    const Seconds tolerance;
    const std::function<void()> work;
    bool active = true;
};

ManualMainQueue::ManualMainQueue(ManualClock& clock)
    : clock_(clock), mainThread_(std::this_thread::get_id()) {}

ManualMainQueue::~ManualMainQueue() {
    // Taken out first: a timer's work may own Timer handles, which cancel into timers_.
    auto timers = std::move(timers_);
    timers_.clear();
}

void ManualMainQueue::post(std::function<void()> work) {
    const std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
}

Timer ManualMainQueue::postAfter(Seconds delay, std::function<void()> work) {
    return schedule(std::max(Ticks{0}, std::chrono::round<Ticks>(delay)), Ticks{0}, Seconds{0},
                    std::move(work));
}

Timer ManualMainQueue::scheduleRepeating(Seconds interval, Seconds tolerance,
                                         std::function<void()> work) {
    const auto ticks = std::chrono::round<Ticks>(interval);
    if (ticks <= Ticks{0}) {
        throw std::invalid_argument("a repeating timer needs a positive interval");
    }
    return schedule(ticks, ticks, tolerance, std::move(work));
}

bool ManualMainQueue::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

Timer ManualMainQueue::schedule(Ticks delay, Ticks interval, Seconds tolerance,
                                std::function<void()> work) {
    const TimerKey key{elapsed_ + delay, nextSequence_++};
    auto timer = std::make_shared<ScheduledTimer>(*this, key, interval, tolerance, std::move(work));
    timers_.emplace(key, timer);
    return Timer(timer);
}

std::vector<ManualMainQueue::RepeatingTimer> ManualMainQueue::repeatingTimers() const {
    // Keys order by due time; a repeating timer keeps its sequence number when re-armed.
    std::map<std::uint64_t, RepeatingTimer> bySequence;
    for (const auto& [key, timer] : timers_) {
        if (timer->interval > Ticks{0}) {
            bySequence.emplace(key.second, RepeatingTimer{timer->interval, timer->tolerance});
        }
    }
    std::vector<RepeatingTimer> timers;
    for (const auto& [sequence, timer] : bySequence) {
        timers.push_back(timer);
    }
    return timers;
}

void ManualMainQueue::cancel(const TimerKey& key) {
    timers_.erase(key);
}

void ManualMainQueue::advance(Seconds duration) {
    const Ticks end = elapsed_ + std::max(Ticks{0}, std::chrono::round<Ticks>(duration));
    for (;;) {
        runPending();
        if (timers_.empty() || timers_.begin()->first.first > end) {
            break;
        }
        // Held while firing: the work may cancel or drop its own handle.
        auto timer = timers_.begin()->second;
        timers_.erase(timers_.begin());
        moveTo(timer->key.first);
        if (timer->interval > Ticks{0}) {
            // Re-armed from the due time, not from now, so a repeating timer never drifts;
            // it keeps its place among timers due at the same instant.
            timer->key.first += timer->interval;
            timers_.emplace(timer->key, timer);
        } else {
            timer->active = false;
        }
        timer->work();
    }
    moveTo(end);
}

std::size_t ManualMainQueue::runPending() {
    std::size_t ran = 0;
    while (auto work = takePosted()) {
        if (*work) {
            (*work)();
        }
        ++ran;
    }
    return ran;
}

void ManualMainQueue::moveTo(Ticks elapsed) {
    clock_.set(clock_.now() + (elapsed - elapsed_));
    elapsed_ = elapsed;
}

std::optional<std::function<void()>> ManualMainQueue::takePosted() {
    const std::lock_guard lock(postedMutex_);
    if (posted_.empty()) {
        return std::nullopt;
    }
    auto work = std::move(posted_.front());
    posted_.pop_front();
    return work;
}

} // namespace larkvale
