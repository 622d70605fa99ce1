#pragma once

#include "Core/RawValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace larkvale {

/// What a minute was. The declared order breaks ties wherever modes are ranked, and lists
/// and chart series of modes follow it.
enum class Mode : std::uint8_t {
    typing,
    clicking,
    scrolling,
    navigating,
    talking,
    watching,
    pausing,
    idle,
    absent
};

/// The two groups of input modes: making something, or taking something in.
enum class ModeFamily { producing, consuming };

template <> struct RawValues<Mode> {
    static constexpr std::array<std::string_view, 9> values = {
        "typing",   "clicking", "scrolling", "navigating", "talking",
        "watching", "pausing",  "idle",      "absent"};
};

template <> struct RawValues<ModeFamily> {
    static constexpr std::array<std::string_view, 2> values = {"producing", "consuming"};
};

/// The four input modes: "typing", "clicking", "scrolling", "navigating".
constexpr bool isActive(Mode mode) {
    return mode <= Mode::navigating;
}

/// "idle" and "absent".
constexpr bool isAway(Mode mode) {
    return mode == Mode::idle || mode == Mode::absent;
}

/// Producing for typing and clicking, consuming for scrolling and navigating, none for the
/// modes without input.
constexpr std::optional<ModeFamily> family(Mode mode) {
    switch (mode) {
    case Mode::typing:
    case Mode::clicking:
        return ModeFamily::producing;
    case Mode::scrolling:
    case Mode::navigating:
        return ModeFamily::consuming;
    default:
        return std::nullopt;
    }
}

} // namespace larkvale
