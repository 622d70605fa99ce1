#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

/// Tolerant reading of the system's JSON records: a missing or null key is the caller's
/// default, a key of the wrong type fails that record with a DecodingError naming the key,
/// and keys nobody asks for are never looked at.
namespace larkvale::Json {

class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses one JSON text (surrounding whitespace allowed). Numbers with a fraction or an
/// exponent are read correctly rounded, and "-0" as negative zero, so every double
/// JsonWriter writes reads back bit for bit; read JSON through here rather than
/// boost::json::parse, whose number reading is off by a unit in the last place for many
/// values. Malformed text, invalid UTF-8, nesting deeper than `maxDepth` and numbers beyond
/// the double range throw DecodingError.
boost::json::value parse(std::string_view text);

/// How deep arrays and objects may nest. Records hold a few levels, but keys they do not
/// know (from a later version, say) may nest deeper and must not make the record
/// unreadable; the bound only keeps the parser's recursion well within a thread's stack.
inline constexpr std::size_t maxDepth = 1'000;

// Reading a value already in hand (an array element, a parsed document); the wrong type
// throws DecodingError.

const boost::json::object& object(const boost::json::value& value);
const boost::json::array& array(const boost::json::value& value);
std::string string(const boost::json::value& value);
/// Any JSON number.
double number(const boost::json::value& value);
/// An integer, or a double holding an exact integer within range (5.0 yes, 5.5 no).
std::int64_t int64(const boost::json::value& value);
bool boolean(const boost::json::value& value);

// Reading a key: required* throws DecodingError when the key is missing, null or of the
// wrong type; optional* gives nothing for missing or null and throws for the wrong type.

std::string requiredString(const boost::json::object& record, std::string_view key);
double requiredDouble(const boost::json::object& record, std::string_view key);
std::int64_t requiredInt64(const boost::json::object& record, std::string_view key);
bool requiredBool(const boost::json::object& record, std::string_view key);
const boost::json::object& requiredObject(const boost::json::object& record, std::string_view key);
const boost::json::array& requiredArray(const boost::json::object& record, std::string_view key);

std::optional<std::string> optionalString(const boost::json::object& record, std::string_view key);
std::optional<double> optionalDouble(const boost::json::object& record, std::string_view key);
std::optional<std::int64_t> optionalInt64(const boost::json::object& record, std::string_view key);
std::optional<bool> optionalBool(const boost::json::object& record, std::string_view key);
/// Null when the key is missing or null; points into `record`.
const boost::json::object* optionalObject(const boost::json::object& record, std::string_view key);
/// Null when the key is missing or null; points into `record`.
const boost::json::array* optionalArray(const boost::json::object& record, std::string_view key);

} // namespace larkvale::Json
