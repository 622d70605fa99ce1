#include "Collection/InputReading.h"

#include "Core/Saturating.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

namespace larkvale {

namespace {

std::size_t indexOf(InputEventType type) {
    const auto& types = InputReading::countedTypes;
    return static_cast<std::size_t>(std::distance(types.begin(), std::ranges::find(types, type)));
}

std::int64_t increase(std::int64_t from, std::int64_t to) {
    return std::max<std::int64_t>(saturatingSubtract(to, from), 0);
}

std::int64_t increase(const InputReading& from, const InputReading& to,
                      std::span<const InputEventType> types) {
    std::int64_t total = 0;
    for (const InputEventType type : types) {
        total += increase(from.count(type), to.count(type));
    }
    return total;
}

} // namespace

std::uint32_t InputReading::count(InputEventType type) const {
    const std::size_t index = indexOf(type);
    return index < counts.size() ? counts[index] : 0;
}

void InputReading::setCount(InputEventType type, std::uint32_t count) {
    if (const std::size_t index = indexOf(type); index < counts.size()) {
        counts[index] = count;
    }
}

InteractionDeltas InputReading::deltas(const InputReading& from, const InputReading& to) {
    const std::int64_t flagChanges = increase(from, to, modifierTypes);
    const double travel = std::hypot(to.mouseLocation.x - from.mouseLocation.x,
                                     to.mouseLocation.y - from.mouseLocation.y);
    return {
        .keyPresses = increase(from, to, keyTypes),
        .modifierPresses = (flagChanges + 1) / 2,
        .clicks = increase(from, to, clickTypes),
        .drags = increase(from, to, dragTypes),
        .scrollTicks = increase(from, to, scrollTypes),
        // A minute row holding a non-finite distance could not be stored at all.
        .mouseDistance = std::isfinite(travel) ? travel : 0,
        .pasteboardChanges = increase(from.pasteboardChangeCount, to.pasteboardChangeCount),
        .unattributedInput = increase(from.unattributedInputCount, to.unattributedInputCount),
    };
}

} // namespace larkvale
