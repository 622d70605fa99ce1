#include "Core/Testing/InMemorySessionMinuteStore.h"

namespace larkvale {

InMemorySessionMinuteStore::InMemorySessionMinuteStore(std::vector<SessionMinute> rows)
    : InMemoryLogStore(std::move(rows)) {}

std::vector<SessionMinute>
InMemorySessionMinuteStore::minutes(const DateInterval& interval) noexcept {
    return log_.rows(interval, &SessionMinute::minuteStart);
}

} // namespace larkvale
