#pragma once

#include "Components/Color.h"
#include "Core/RawValue.h"

#include <array>
#include <string_view>

namespace larkvale {

/// Whether the interface is drawn light or dark.
enum class Appearance { light, dark };

template <> struct RawValues<Appearance> {
    static constexpr std::array<std::string_view, 2> values = {"light", "dark"};
};

/// What colours resolve against when they are drawn: the appearance and the desktop's
/// accent colour.
struct Theme {
    Appearance appearance = Appearance::light;
    Color accent = Color::rgb8(0, 110, 235);

    friend constexpr bool operator==(const Theme&, const Theme&) = default;
};

} // namespace larkvale
