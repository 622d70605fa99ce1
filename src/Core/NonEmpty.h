#pragma once

#include <optional>
#include <string>

namespace larkvale {

/// No value for none and for the empty string; any other text unchanged (not trimmed:
/// a string of blanks is kept).
inline std::optional<std::string> nonEmpty(std::optional<std::string> text) {
    if (text && text->empty()) {
        return std::nullopt;
    }
    return text;
}

} // namespace larkvale
