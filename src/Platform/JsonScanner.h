#pragma once

#include <cstdint>
#include <string_view>

namespace larkvale {

/// Reads records in the form JsonWriter writes them, token by token, without building a
/// document: the quick way through files of many records (a day file holds 1,440). The
/// caller names each key it expects, in the order the writer writes them.
///
/// Anything else throws `Mismatch`: a key out of that order or unknown, a null, a string
/// with an escape, a number out of the double range, malformed text. The caller then reads
/// the text again with Json::parse, which reads every form (older files, edited files), so
/// this reader never has to. What it does accept it reads exactly as Json::parse would:
/// strings only when valid UTF-8, numbers correctly rounded, "-0" as negative zero.
/// Whitespace between tokens is passed over.
class JsonScanner {
public:
    /// The text is not in the form asked for (not necessarily malformed).
    struct Mismatch {};

    explicit JsonScanner(std::string_view text) : next_(text.data()), end_(next_ + text.size()) {}

    void beginObject();
    void endObject();
    /// The next member is `name`: a comma first unless it is the object's first.
    void key(std::string_view name);
    /// Takes the member `name` when it comes next; false, taking nothing, otherwise.
    bool optionalKey(std::string_view name);

    /// Takes `token` ('[', ']', ',', ...) when it comes next.
    bool consume(char token);
    void expect(char token);
    /// Only whitespace is left.
    bool atEnd();

    /// A string without escapes; the view points into the text.
    std::string_view string();
    /// Any JSON number, as the double nearest to it.
    double number();
    /// An integer written without fraction or exponent, within 18 digits.
    std::int64_t integer();

private:
    void skipWhitespace();
    bool matchKey(std::string_view name);

    const char* next_;
    const char* end_;
    bool firstMember_ = false;
};

} // namespace larkvale
