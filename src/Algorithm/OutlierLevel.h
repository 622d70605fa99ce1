#pragma once

#include "Core/RawValue.h"

namespace larkvale {

/// How far a minute strays from the recent theme: by purpose, or only by application.
enum class OutlierLevel { purpose, app };

template <> struct RawValues<OutlierLevel> {
    static constexpr std::array<std::string_view, 2> values = {"purpose", "app"};
};

} // namespace larkvale
