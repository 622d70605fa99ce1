#pragma once

#include "Core/EventStore.h"
#include "Core/Testing/InMemoryLogStore.h"

#include <vector>

namespace larkvale {

/// An event log in memory, safe to share between threads.
class InMemoryEventStore final : public InMemoryLogStore<EventStore, Event> {
public:
    explicit InMemoryEventStore(std::vector<Event> rows = {});

    std::vector<Event> events(const std::optional<Event>& before,
                              std::int64_t limit) noexcept override;
    std::vector<Event> events(const DateInterval& interval) noexcept override;
};

} // namespace larkvale
