#pragma once

#include "Core/RawValue.h"

#include <array>
#include <string_view>

namespace larkvale {

/// The kind of an activity-stream row.
enum class TableRowType { app, window, system };

template <> struct RawValues<TableRowType> {
    static constexpr std::array<std::string_view, 3> values = {"app", "window", "system"};
};

} // namespace larkvale
