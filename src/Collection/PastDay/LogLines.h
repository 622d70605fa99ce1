#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace larkvale {

/// The lines of command output, split at every line feed; empty lines are left out. The
/// views point into `text`.
std::vector<std::string_view> nonEmptyLines(std::string_view text);

/// One line of newline-delimited JSON as an object; none for anything else.
std::optional<boost::json::object> jsonObject(std::string_view line);

} // namespace larkvale
