#pragma once

#include "Core/SessionMinuteSink.h"
#include "Core/Testing/InMemoryLog.h"

#include <vector>

namespace larkvale {

/// Keeps every minute handed to it, in order; safe to call from any thread.
class RecordingSessionMinuteSink final : public SessionMinuteSink {
public:
    void record(const SessionMinute& minute) noexcept override { log_.append(minute); }

    std::vector<SessionMinute> minutes() const { return log_.rows(); }

private:
    InMemoryLog<SessionMinute> log_;
};

} // namespace larkvale
