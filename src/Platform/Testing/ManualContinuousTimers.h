#pragma once

#include "Platform/ContinuousTimers.h"
#include "Platform/Testing/ManualMainQueue.h"

#include <vector>

namespace larkvale {

/// Continuous timers on a manual main queue's virtual time (where nothing ever sleeps), with
/// a record of every delay armed.
class ManualContinuousTimers final : public ContinuousTimers {
public:
    explicit ManualContinuousTimers(ManualMainQueue& queue) : queue_(queue) {}

    Timer after(Seconds delay, std::function<void()> work) override {
        armed_.push_back(delay);
        return queue_.postAfter(delay, std::move(work));
    }

    /// Every delay asked for, in order.
    const std::vector<Seconds>& armed() const { return armed_; }

private:
    ManualMainQueue& queue_;
    std::vector<Seconds> armed_;
};

} // namespace larkvale
