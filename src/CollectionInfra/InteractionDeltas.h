#pragma once

#include <cstdint>

namespace larkvale {

/// What one poll of the input counters saw since the poll before.
struct InteractionDeltas {
    std::int64_t keyPresses = 0;
    std::int64_t modifierPresses = 0;
    std::int64_t clicks = 0;
    std::int64_t drags = 0;
    std::int64_t scrollTicks = 0;
    /// Pointer travel in screen points.
    double mouseDistance = 0;
    std::int64_t pasteboardChanges = 0;
    /// Input whose kind the desktop does not tell (Wayland says only that the user is
    /// active): it makes a second with input, and is counted nowhere else.
    std::int64_t unattributedInput = 0;

    /// Any field above zero; pointer travel alone counts.
    bool hasInput() const {
        return keyPresses > 0 || modifierPresses > 0 || clicks > 0 || drags > 0 ||
               scrollTicks > 0 || mouseDistance > 0 || pasteboardChanges > 0 ||
               unattributedInput > 0;
    }

    bool operator==(const InteractionDeltas&) const = default;
};

} // namespace larkvale
