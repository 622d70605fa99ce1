#pragma once

#include <cstdint>

namespace larkvale {

/// The input event types whose counters are read, numbered as the desktop's event-source
/// counters number them.
enum class InputEventType : std::uint8_t {
    leftMouseDown = 1,
    rightMouseDown = 3,
    leftMouseDragged = 6,
    rightMouseDragged = 7,
    keyDown = 10,
    flagsChanged = 12,
    scrollWheel = 22,
    otherMouseDown = 25,
    otherMouseDragged = 27,
};

/// A place on the screen, in points (pixels divided by the screen's scale).
struct ScreenPoint {
    double x = 0;
    double y = 0;

    bool operator==(const ScreenPoint&) const = default;
};

/// Device-wide input counters of the user's session, read without ever seeing an individual
/// input event's content.
///
/// Counters are cumulative from some origin (the adapter's start) and wrap at 2^32; a reader
/// takes differences. Nothing fails: a source that cannot be read answers 0 (or the origin
/// for the pointer) every time. Used on the main thread; each answer is quick and never waits
/// on another process.
class InputCounters {
public:
    InputCounters() = default;
    InputCounters(const InputCounters&) = delete;
    InputCounters& operator=(const InputCounters&) = delete;
    virtual ~InputCounters() = default;

    /// How many events of that type the session's devices produced, all of them together.
    virtual std::uint32_t eventSourceCounter(InputEventType type) = 0;
    /// The pointer now, in global screen coordinates.
    virtual ScreenPoint mouseLocation() = 0;
    /// Grows by one at every change of the clipboard's owner or content.
    virtual std::int64_t pasteboardChangeCount() = 0;
    /// Grows between two reads that saw input the counters above do not count, on a desktop
    /// that tells only whether the user is active (Wayland); still where they count it all.
    virtual std::uint32_t unattributedInputCounter() { return 0; }
};

} // namespace larkvale
