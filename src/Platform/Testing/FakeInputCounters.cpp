#include "Platform/Testing/FakeInputCounters.h"

#include <string>

namespace larkvale {

std::uint32_t FakeInputCounters::eventSourceCounter(InputEventType type) {
    if (log.record("eventSourceCounter " + std::to_string(static_cast<int>(type)))) {
        return 0;
    }
    const auto found = counters.find(type);
    return found == counters.end() ? 0 : found->second;
}

ScreenPoint FakeInputCounters::mouseLocation() {
    if (log.record("mouseLocation")) {
        return {};
    }
    return location;
}

std::int64_t FakeInputCounters::pasteboardChangeCount() {
    if (log.record("pasteboardChangeCount")) {
        return 0;
    }
    return pasteboard;
}

} // namespace larkvale
