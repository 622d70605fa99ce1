#pragma once

#include "Core/Event.h"

namespace larkvale {

/// Where collection hands over each new event, without learning whether it was kept.
/// Called on the main thread.
class EventSink {
public:
    EventSink() = default;
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;
    virtual ~EventSink() = default;

    virtual void record(const Event& event) noexcept = 0;
};

} // namespace larkvale
