#include "Components/MinuteActivity.h"

#include "Components/UnitShare.h"

namespace larkvale {

MinuteActivity::MinuteActivity(Date start, double share)
    : minuteStart(start), inputShare(unitShare(share)) {}

} // namespace larkvale
