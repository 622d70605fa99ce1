#pragma once

#include "CollectionInfra/InteractionDeltas.h"
#include "Platform/InputCounters.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace larkvale {

/// One reading of the input counters: device-wide counts since some origin, the pointer's
/// place and the pasteboard's change count. Polls are the differences of two readings.
struct InputReading {
    using Point = ScreenPoint;

    static constexpr std::array keyTypes = {InputEventType::keyDown};
    static constexpr std::array modifierTypes = {InputEventType::flagsChanged};
    static constexpr std::array clickTypes = {InputEventType::leftMouseDown,
                                              InputEventType::rightMouseDown,
                                              InputEventType::otherMouseDown};
    static constexpr std::array dragTypes = {InputEventType::leftMouseDragged,
                                             InputEventType::rightMouseDragged,
                                             InputEventType::otherMouseDragged};
    static constexpr std::array scrollTypes = {InputEventType::scrollWheel};
    /// The five groups one after the other: the types a reading holds, in this order.
    static constexpr std::array countedTypes = {
        InputEventType::keyDown,           InputEventType::flagsChanged,
        InputEventType::leftMouseDown,     InputEventType::rightMouseDown,
        InputEventType::otherMouseDown,    InputEventType::leftMouseDragged,
        InputEventType::rightMouseDragged, InputEventType::otherMouseDragged,
        InputEventType::scrollWheel};

    /// The counter of each of `countedTypes`, in that order; a counter that could not be
    /// read is 0.
    std::array<std::uint32_t, countedTypes.size()> counts{};
    /// In global screen coordinates, in points.
    Point mouseLocation{};
    std::int64_t pasteboardChangeCount = 0;
    std::uint32_t unattributedInputCount = 0;

    std::uint32_t count(InputEventType type) const;
    void setCount(InputEventType type, std::uint32_t count);

    /// What happened from `from` to `to`. A counter that went back (it wrapped or was reset)
    /// adds nothing for that poll; two flag changes (a modifier down and up) are one press;
    /// pointer travel is the straight line between the two places.
    static InteractionDeltas deltas(const InputReading& from, const InputReading& to);

    bool operator==(const InputReading&) const = default;
};

} // namespace larkvale
