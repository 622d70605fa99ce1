#pragma once

#include "Platform/MainQueue.h"
#include "Platform/Testing/ManualClock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace larkvale {

/// A main queue on virtual time, driven by the test.
///
/// Timers count in the queue's own elapsed time, like a real run loop's monotonic clock;
/// advance() moves that time and the ManualClock forward together. Setting the clock
/// directly is a wall-clock jump: timers do not notice it. Tolerances are ignored.
class ManualMainQueue final : public MainQueue {
public:
    /// The thread that constructs the queue is its main thread.
    explicit ManualMainQueue(ManualClock& clock);
    ~ManualMainQueue() override;

    ManualMainQueue(const ManualMainQueue&) = delete;
    ManualMainQueue& operator=(const ManualMainQueue&) = delete;

    void post(std::function<void()> work) override;
    Timer postAfter(Seconds delay, std::function<void()> work) override;
    Timer scheduleRepeating(Seconds interval, Seconds tolerance,
                            std::function<void()> work) override;
    bool isMainThread() const override;

    /// Moves time forward by `duration`, firing every timer due by the end in time order
    /// (ties in scheduling order), those scheduled meanwhile included. The clock reads each
    /// timer's due instant while it fires and the end afterwards. Posted work runs before,
    /// between and after the timers, at the instant it was posted.
    void advance(Seconds duration);

    /// Runs posted work, including work posted meanwhile, without moving time; returns how
    /// many pieces of work ran.
    std::size_t runPending();

    /// Timers scheduled and neither fired (one-shot) nor cancelled.
    std::size_t activeTimerCount() const { return timers_.size(); }

    /// What a repeating timer was scheduled with.
    struct RepeatingTimer {
        Seconds interval;
        Seconds tolerance;
        bool operator==(const RepeatingTimer&) const = default;
    };
    /// The active repeating timers, in the order they were scheduled.
    std::vector<RepeatingTimer> repeatingTimers() const;

private:
    using Ticks = Date::duration;
    // Due time, then scheduling order.
    using TimerKey = std::pair<Ticks, std::uint64_t>;
    struct ScheduledTimer;

    Timer schedule(Ticks delay, Ticks interval, Seconds tolerance, std::function<void()> work);
    void cancel(const TimerKey& key);
    void moveTo(Ticks elapsed);
    std::optional<std::function<void()>> takePosted();

    ManualClock& clock_;
    const std::thread::id mainThread_;
    Ticks elapsed_{0};
    std::uint64_t nextSequence_ = 0;
    std::map<TimerKey, std::shared_ptr<ScheduledTimer>> timers_;

    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
};

} // namespace larkvale
