#pragma once

#include <cstdint>
#include <cstring>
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

    void beginObject() {
        expect('{');
        firstMember_ = true;
    }
    void endObject() {
        expect('}');
        firstMember_ = false;
    }
    /// The next member is `name`: a comma first unless it is the object's first.
    void key(std::string_view name) {
        const KeyMatch match = writtenKey(name);
        if (match == KeyMatch::absent || (match == KeyMatch::unsure && !matchKey(name))) {
            throw Mismatch();
        }
    }
    /// Takes the member `name` when it comes next; false, taking nothing, otherwise.
    bool optionalKey(std::string_view name) {
        const KeyMatch match = writtenKey(name);
        return match == KeyMatch::taken || (match == KeyMatch::unsure && matchSpacedKey(name));
    }

    /// Takes `token` ('[', ']', ',', ...) when it comes next.
    bool consume(char token) {
        skipWhitespace();
        if (next_ != end_ && *next_ == token) {
            ++next_;
            return true;
        }
        return false;
    }
    void expect(char token) {
        if (!consume(token)) {
            throw Mismatch();
        }
    }
    /// Only whitespace is left.
    bool atEnd() {
        skipWhitespace();
        return next_ == end_;
    }

    /// A string without escapes; the view points into the text.
    std::string_view string();
    /// Any JSON number, as the double nearest to it.
    double number();
    /// An integer written without fraction or exponent, within 18 digits.
    std::int64_t integer();

private:
    static bool isWhitespace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    void skipWhitespace() {
        while (next_ != end_ && isWhitespace(*next_)) {
            ++next_;
        }
    }
    static bool sameBytes(const char* text, std::string_view name) {
        // Eight bytes at a time: the names are literals, so this unrolls into a few compares.
        std::size_t i = 0;
        for (; i + 8 <= name.size(); i += 8) {
            std::uint64_t a;
            std::uint64_t b;
            std::memcpy(&a, text + i, 8);
            std::memcpy(&b, name.data() + i, 8);
            if (a != b) {
                return false;
            }
        }
        for (; i < name.size(); ++i) {
            if (text[i] != name[i]) {
                return false;
            }
        }
        return true;
    }
    enum class KeyMatch { taken, absent, unsure };
    // The writer's own form, `,"name":` with nothing between, is told apart in place; only
    // text with whitespace in it is left to matchKey.
    KeyMatch writtenKey(std::string_view name) {
        const char* p = next_;
        if (!firstMember_) {
            if (p == end_ || *p != ',') {
                return KeyMatch::unsure;
            }
            ++p;
        }
        if (p == end_ || *p != '"') {
            return KeyMatch::unsure;
        }
        if (static_cast<std::size_t>(end_ - p) < name.size() + 2 || !sameBytes(p + 1, name) ||
            p[name.size() + 1] != '"') {
            return KeyMatch::absent; // another key comes next
        }
        p += name.size() + 2;
        if (p == end_ || *p != ':') {
            return KeyMatch::unsure;
        }
        next_ = p + 1;
        firstMember_ = false;
        return KeyMatch::taken;
    }
    bool matchKey(std::string_view name);
    bool matchSpacedKey(std::string_view name);

    const char* next_;
    const char* end_;
    bool firstMember_ = false;
};

} // namespace larkvale
