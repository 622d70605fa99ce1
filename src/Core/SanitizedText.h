#pragma once

#include "Core/NonEmpty.h"
#include "Platform/Text.h"

#include <optional>
#include <string>

namespace larkvale {

// Text entering a record is made valid UTF-8 (ill-formed bytes become U+FFFD): a line
// holding invalid UTF-8 would be written but could never be read back.

inline std::optional<std::string> sanitized(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return Text::sanitizedUtf8(*text);
}

/// Sanitized, and the empty text stored as no value.
inline std::optional<std::string> sanitizedNonEmpty(const std::optional<std::string>& text) {
    return nonEmpty(sanitized(text));
}

} // namespace larkvale
