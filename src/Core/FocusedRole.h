#pragma once

#include "Core/RawValue.h"

#include <array>
#include <string_view>

namespace larkvale {

/// The kind of the focused element.
enum class FocusedRole {
    /// Takes typed text.
    text,
    /// Any other element, such as a document or web area.
    content,
    /// A button, menu, tab and the like.
    control,
    /// No focused element, or its role could not be read.
    none,
};

template <> struct RawValues<FocusedRole> {
    static constexpr std::array<std::string_view, 4> values = {"text", "content", "control",
                                                               "none"};
};

} // namespace larkvale
