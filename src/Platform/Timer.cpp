#include "Platform/Timer.h"

namespace larkvale {

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        cancel();
        control_ = std::move(other.control_);
    }
    return *this;
}

void Timer::cancel() {
    // Held while cancelling: the queue drops its own reference as part of the cancel.
    if (auto control = control_.lock()) {
        control->cancel();
    }
    control_.reset();
}

bool Timer::isActive() const {
    auto control = control_.lock();
    return control && control->isActive();
}

} // namespace larkvale
