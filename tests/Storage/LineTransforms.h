#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// The rewrite of a log that changes no line.
inline std::optional<std::string> keepEveryLine(std::string_view line) {
    return std::string(line);
}

} // namespace larkvale
