#pragma once

#include "Platform/Date.h"

namespace larkvale {

/// One minute of a session's activity strip: how much of the minute's samples saw input.
struct MinuteActivity {
    /// Stores the share held to 0 ... 1 (non-finite shares count as 0).
    MinuteActivity(Date minuteStart, double inputShare);

    Date minuteStart;
    double inputShare;

    /// A minute is its identity.
    const Date& id() const { return minuteStart; }

    friend bool operator==(const MinuteActivity&, const MinuteActivity&) = default;
};

} // namespace larkvale
