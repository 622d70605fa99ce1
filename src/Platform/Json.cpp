#include "Platform/Json.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value_stack.hpp>
#include <charconv>
#include <cmath>

namespace larkvale::Json {

namespace {

using boost::json::error_code;
using JsonStringView = boost::json::string_view;

// Builds values the way boost::json::parser does, but reads fractional and exponent numbers
// with std::from_chars: Boost 1.81 rounds many of them to a neighbouring double, which would
// make what we write and what we read back differ.
class Handler {
public:
    static constexpr std::size_t max_object_size = boost::json::object::max_size();
    static constexpr std::size_t max_array_size = boost::json::array::max_size();
    static constexpr std::size_t max_key_size = boost::json::string::max_size();
    static constexpr std::size_t max_string_size = boost::json::string::max_size();

    Handler(unsigned char* buffer, std::size_t size)
        : stack(boost::json::storage_ptr(), buffer, size) {}

    bool on_document_begin(error_code&) { return true; }
    bool on_document_end(error_code&) { return true; }
    bool on_object_begin(error_code&) { return true; }
    bool on_object_end(std::size_t n, error_code&) {
        stack.push_object(n);
        return true;
    }
    bool on_array_begin(error_code&) { return true; }
    bool on_array_end(std::size_t n, error_code&) {
        stack.push_array(n);
        return true;
    }
    bool on_key_part(JsonStringView s, std::size_t, error_code&) {
        stack.push_chars(s);
        return true;
    }
    bool on_key(JsonStringView s, std::size_t, error_code&) {
        stack.push_key(s);
        return true;
    }
    bool on_string_part(JsonStringView s, std::size_t, error_code&) {
        stack.push_chars(s);
        return true;
    }
    bool on_string(JsonStringView s, std::size_t, error_code&) {
        stack.push_string(s);
        return true;
    }
    bool on_number_part(JsonStringView s, error_code&) {
        numberStart_.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, JsonStringView s, error_code&) {
        // "-0" is the writer's negative zero; reading it as the integer 0 would lose the sign.
        if (i == 0 && numberText(s).front() == '-') {
            stack.push_double(-0.0);
        } else {
            stack.push_int64(i);
        }
        numberStart_.clear();
        return true;
    }
    bool on_uint64(std::uint64_t u, JsonStringView, error_code&) {
        stack.push_uint64(u);
        numberStart_.clear();
        return true;
    }
    bool on_double(double approximate, JsonStringView s, error_code& ec) {
        const std::string_view text = numberText(s);
        double exact = approximate;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), exact);
        numberStart_.clear();
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
            // Out of range: a result that underflowed to (almost) zero is kept; infinity is
            // not a number the system stores.
            exact = approximate;
            if (!std::isfinite(exact)) {
                ec = boost::json::error::exponent_overflow;
                return false;
            }
        }
        stack.push_double(exact);
        return true;
    }
    bool on_bool(bool b, error_code&) {
        stack.push_bool(b);
        return true;
    }
    bool on_null(error_code&) {
        stack.push_null();
        return true;
    }
    bool on_comment_part(JsonStringView, error_code&) { return true; }
    bool on_comment(JsonStringView, error_code&) { return true; }

    boost::json::value_stack stack;

private:
    // A number arrives in one piece unless the input was fed in several writes.
    std::string_view numberText(JsonStringView last) {
        if (numberStart_.empty()) {
            return {last.data(), last.size()};
        }
        numberStart_.append(last.data(), last.size());
        return numberStart_;
    }

    std::string numberStart_;
};

std::string_view kindName(const boost::json::value& value) {
    switch (value.kind()) {
    case boost::json::kind::null:
        return "null";
    case boost::json::kind::bool_:
        return "a boolean";
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
        return "a number";
    case boost::json::kind::string:
        return "a string";
    case boost::json::kind::array:
        return "an array";
    case boost::json::kind::object:
        return "an object";
    }
    return "an unknown value";
}

// `key` is null when the value is not read from a key.
[[noreturn]] void fail(const std::string_view* key, std::string_view problem) {
    std::string message;
    if (key != nullptr) {
        message.append("key \"").append(*key).append("\": ");
    }
    message.append(problem);
    throw DecodingError(message);
}

[[noreturn]] void wrongType(const std::string_view* key, std::string_view expected,
                            const boost::json::value& found) {
    fail(key, std::string("expected ").append(expected).append(", found ").append(kindName(found)));
}

const boost::json::object& readObject(const boost::json::value& value,
                                      const std::string_view* key) {
    if (const auto* found = value.if_object()) {
        return *found;
    }
    wrongType(key, "an object", value);
}

const boost::json::array& readArray(const boost::json::value& value, const std::string_view* key) {
    if (const auto* found = value.if_array()) {
        return *found;
    }
    wrongType(key, "an array", value);
}

std::string readString(const boost::json::value& value, const std::string_view* key) {
    if (const auto* found = value.if_string()) {
        return std::string(found->data(), found->size());
    }
    wrongType(key, "a string", value);
}

double readDouble(const boost::json::value& value, const std::string_view* key) {
    switch (value.kind()) {
    case boost::json::kind::double_:
        return value.get_double();
    case boost::json::kind::int64:
        return static_cast<double>(value.get_int64());
    case boost::json::kind::uint64:
        return static_cast<double>(value.get_uint64());
    default:
        wrongType(key, "a number", value);
    }
}

std::int64_t readInt64(const boost::json::value& value, const std::string_view* key) {
    // 2^63: the first double past the int64 range (int64's maximum is not a double).
    constexpr double int64End = 9223372036854775808.0;
    switch (value.kind()) {
    case boost::json::kind::int64:
        return value.get_int64();
    case boost::json::kind::uint64:
        // The parser gives uint64 only to integers above the int64 range.
        fail(key, "expected an integer, found one out of range");
    case boost::json::kind::double_: {
        const double number = value.get_double();
        if (std::trunc(number) != number) {
            fail(key, "expected an integer, found a number with a fraction");
        }
        // -2^63 itself is refused too: integer text just below the int64 range reads as a
        // double that rounds to exactly -2^63, and must not pass as INT64_MIN.
        if (number <= -int64End || number >= int64End) {
            fail(key, "expected an integer, found one out of range");
        }
        return static_cast<std::int64_t>(number);
    }
    default:
        wrongType(key, "an integer", value);
    }
}

bool readBool(const boost::json::value& value, const std::string_view* key) {
    if (const auto* found = value.if_bool()) {
        return *found;
    }
    wrongType(key, "a boolean", value);
}

// Missing and null read alike, as "no value".
const boost::json::value* find(const boost::json::object& record, std::string_view key) {
    const auto* found = record.if_contains(key);
    return found == nullptr || found->is_null() ? nullptr : found;
}

const boost::json::value& require(const boost::json::object& record, std::string_view key) {
    if (const auto* found = find(record, key)) {
        return *found;
    }
    fail(&key, record.contains(key) ? "required value is null" : "required key is missing");
}

template <auto read>
auto readOptional(const boost::json::object& record, std::string_view key) -> std::optional<
    std::remove_cvref_t<decltype(read(std::declval<const boost::json::value&>(), nullptr))>> {
    if (const auto* found = find(record, key)) {
        return read(*found, &key);
    }
    return std::nullopt;
}

template <auto read>
auto* readOptionalPointer(const boost::json::object& record, std::string_view key) {
    const auto* found = find(record, key);
    return found != nullptr ? &read(*found, &key) : nullptr;
}

} // namespace

// A member named twice in one object keeps its last value (the value stack's rule): the one
// rule every reader of the system's files follows, JSONLines::dateMember included.
boost::json::value parse(std::string_view text) {
    // Room on the stack for the values of a typical record while it is being built.
    unsigned char buffer[4096];
    boost::json::parse_options options;
    options.max_depth = maxDepth;
    boost::json::basic_parser<Handler> parser(options, buffer, sizeof buffer);
    // One arena per document: a record's many small nodes are freed together with it.
    parser.handler().stack.reset(
        boost::json::make_shared_resource<boost::json::monotonic_resource>());
    error_code ec;
    const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
    if (!ec && used < text.size()) {
        ec = boost::json::error::extra_data;
    }
    if (ec) {
        throw DecodingError("malformed JSON: " + ec.message());
    }
    return parser.handler().stack.release();
}

const boost::json::object& object(const boost::json::value& value) {
    return readObject(value, nullptr);
}
const boost::json::array& array(const boost::json::value& value) {
    return readArray(value, nullptr);
}
std::string string(const boost::json::value& value) {
    return readString(value, nullptr);
}
double number(const boost::json::value& value) {
    return readDouble(value, nullptr);
}
std::int64_t int64(const boost::json::value& value) {
    return readInt64(value, nullptr);
}
bool boolean(const boost::json::value& value) {
    return readBool(value, nullptr);
}

std::string requiredString(const boost::json::object& record, std::string_view key) {
    return readString(require(record, key), &key);
}
double requiredDouble(const boost::json::object& record, std::string_view key) {
    return readDouble(require(record, key), &key);
}
std::int64_t requiredInt64(const boost::json::object& record, std::string_view key) {
    return readInt64(require(record, key), &key);
}
bool requiredBool(const boost::json::object& record, std::string_view key) {
    return readBool(require(record, key), &key);
}
const boost::json::object& requiredObject(const boost::json::object& record, std::string_view key) {
    return readObject(require(record, key), &key);
}
const boost::json::array& requiredArray(const boost::json::object& record, std::string_view key) {
    return readArray(require(record, key), &key);
}

std::optional<std::string> optionalString(const boost::json::object& record, std::string_view key) {
    return readOptional<readString>(record, key);
}
std::optional<double> optionalDouble(const boost::json::object& record, std::string_view key) {
    return readOptional<readDouble>(record, key);
}
std::optional<std::int64_t> optionalInt64(const boost::json::object& record, std::string_view key) {
    return readOptional<readInt64>(record, key);
}
std::optional<bool> optionalBool(const boost::json::object& record, std::string_view key) {
    return readOptional<readBool>(record, key);
}
const boost::json::object* optionalObject(const boost::json::object& record, std::string_view key) {
    return readOptionalPointer<readObject>(record, key);
}
const boost::json::array* optionalArray(const boost::json::object& record, std::string_view key) {
    return readOptionalPointer<readArray>(record, key);
}

} // namespace larkvale::Json
