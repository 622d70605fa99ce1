#include "Platform/Linux/UserActivity.h"

namespace larkvale {

void UserActivity::setIdle(bool idle) {
    if (idle == isIdle_) {
        return;
    }
    isIdle_ = idle;
    if (!idle) {
        ++resumptions_;
    }
    changed_.emit();
}

std::uint32_t ActivityInputCounters::unattributedInputCounter() {
    // Input that came and went between two reads shows as a resumption.
    if (!activity_.isIdle() || activity_.resumptions() != resumptionsSeen_) {
        ++counter_;
    }
    resumptionsSeen_ = activity_.resumptions();
    return counter_;
}

} // namespace larkvale
