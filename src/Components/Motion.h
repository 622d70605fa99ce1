#pragma once

#include "Core/RawValue.h"

#include <array>
#include <string_view>

namespace larkvale {

/// The kinds of motion the components make, so that one table decides what Reduce Motion
/// does to each.
enum class MotionKind {
    /// The loading band sweeping over a placeholder.
    shimmer,
    /// A bar or ribbon uncovering from its leading edge.
    reveal,
    /// A dial's arcs running to a new score.
    dialSweep,
    /// A counting number running to a new value.
    counting,
    /// A toast sliding in and out.
    toastSlide,
    /// Old content fading out while new content fades in.
    crossFade,
    /// An indeterminate progress spinner.
    spinner,
    /// A switch's knob sliding to its other side.
    toggle,
    /// A scroll view moving to show a place asked for.
    scroll,
};

template <> struct RawValues<MotionKind> {
    static constexpr std::array<std::string_view, 9> values = {
        "shimmer",   "reveal",  "dialSweep", "counting", "toastSlide",
        "crossFade", "spinner", "toggle",    "scroll"};
};

/// What a kind of motion does while Reduce Motion is on.
enum class ReducedMotion {
    /// Not drawn at all: the content shows as if it did not exist.
    off,
    /// The change happens at once: the end state shows without frames in between.
    jumpToEnd,
    /// Runs as usual: it tells that something is going on and moves nothing across the screen.
    runs,
};

constexpr ReducedMotion underReduceMotion(MotionKind kind) {
    switch (kind) {
    case MotionKind::shimmer:
        return ReducedMotion::off;
    case MotionKind::spinner:
        return ReducedMotion::runs;
    default:
        return ReducedMotion::jumpToEnd;
    }
}

/// Whether this kind of motion runs frame by frame with the given setting.
constexpr bool animates(MotionKind kind, bool reduceMotion) {
    return !reduceMotion || underReduceMotion(kind) == ReducedMotion::runs;
}

} // namespace larkvale
