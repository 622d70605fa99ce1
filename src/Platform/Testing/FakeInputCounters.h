#pragma once

#include "Platform/InputCounters.h"
#include "Platform/Testing/CallLog.h"

#include <map>

namespace larkvale {

/// Input counters the test moves. Logged as "eventSourceCounter <type number>",
/// "mouseLocation", "pasteboardChangeCount"; a failed call answers 0 (the origin for the
/// pointer), as a source that cannot be read does.
class FakeInputCounters final : public InputCounters {
public:
    std::uint32_t eventSourceCounter(InputEventType type) override;
    ScreenPoint mouseLocation() override;
    std::int64_t pasteboardChangeCount() override;

    /// `count` more events of that type (wrapping as the real counters do).
    void press(InputEventType type, std::uint32_t count = 1) { counters[type] += count; }

    std::map<InputEventType, std::uint32_t> counters;
    ScreenPoint location;
    std::int64_t pasteboard = 0;
    CallLog log;
};

} // namespace larkvale
