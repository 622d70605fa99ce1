#pragma once

#include "Core/SessionMinute.h"

namespace larkvale {

/// Where collection hands over each finished minute of a focus session; a closing session's
/// last minute arrives before its "session_end" event is recorded.
class SessionMinuteSink {
public:
    SessionMinuteSink() = default;
    SessionMinuteSink(const SessionMinuteSink&) = delete;
    SessionMinuteSink& operator=(const SessionMinuteSink&) = delete;
    virtual ~SessionMinuteSink() = default;

    virtual void record(const SessionMinute& minute) noexcept = 0;
};

} // namespace larkvale
