#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string_view>

namespace larkvale {

/// One line of newline-delimited JSON as an object; none for anything else.
std::optional<boost::json::object> jsonObject(std::string_view line);

} // namespace larkvale
