#pragma once

#include "Core/SessionMinuteStore.h"
#include "Core/Testing/InMemoryLogStore.h"

#include <vector>

namespace larkvale {

/// A session-minute log in memory, safe to share between threads.
class InMemorySessionMinuteStore final
    : public InMemoryLogStore<SessionMinuteStore, SessionMinute> {
public:
    explicit InMemorySessionMinuteStore(std::vector<SessionMinute> rows = {});

    std::vector<SessionMinute> minutes(const DateInterval& interval) noexcept override;
};

} // namespace larkvale
