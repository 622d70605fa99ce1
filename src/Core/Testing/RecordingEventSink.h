#pragma once

#include "Core/EventSink.h"
#include "Core/Testing/InMemoryLog.h"

#include <vector>

namespace larkvale {

/// Keeps every event handed to it, in order; safe to call from any thread.
class RecordingEventSink final : public EventSink {
public:
    void record(const Event& event) noexcept override { log_.append(event); }

    std::vector<Event> events() const { return log_.rows(); }

private:
    InMemoryLog<Event> log_;
};

} // namespace larkvale
