#pragma once

#include <string>
#include <string_view>

/// Re-laying out JSON text that JsonWriter wrote, without reading its values: numbers and
/// strings keep the exact text they were written with (a double is never re-printed in
/// another form).
namespace larkvale::JsonText {

/// One member or element a line, indented by two blanks per level, members as
/// `"key" : value`, object members sorted by key (compared by code point), empty
/// containers as "{}" and "[]". Throws Json::DecodingError for text that is not JSON.
std::string prettyPrinted(std::string_view json);

/// `object` (the text of one JSON object) with the value of its own member `key` replaced
/// by `value` (JSON text); nested objects are not searched. Unchanged when there is no such
/// member. Throws Json::DecodingError for text that is not a JSON object.
std::string replacingMember(std::string_view object, std::string_view key, std::string_view value);

} // namespace larkvale::JsonText
