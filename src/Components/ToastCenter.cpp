#include "Components/ToastCenter.h"

#include <utility>

namespace larkvale {

ToastCenter::ToastCenter(ContinuousTimers& timers) : timers_(timers) {}

void ToastCenter::show(std::string text) {
    if (message_.value()) {
        pending_ = std::move(text);
        return;
    }
    present(std::move(text));
}

void ToastCenter::present(std::string text) {
    message_.set(std::move(text));
    dismissTask_.cancel();
    // The handle is ours: when the center goes, the timer goes with it.
    dismissTask_ = timers_.after(displayDuration, [this] { dismiss(); });
}

void ToastCenter::dismiss() {
    message_.set(std::nullopt);
    if (pending_) {
        auto next = std::move(*pending_);
        pending_.reset();
        present(std::move(next));
    }
}

} // namespace larkvale
