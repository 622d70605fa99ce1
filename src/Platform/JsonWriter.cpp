#include "Platform/JsonWriter.h"

#include "Platform/Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace larkvale {

namespace {

// For each byte: 0 when it is written as is, otherwise the letter after the backslash
// ('u' for the \u00XX form).
constexpr std::array<char, 256> escapes = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[c] = 'u';
    }
    table['"'] = '"';
    table['\\'] = '\\';
    table['/'] = '/';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    return table;
}();

// Eight bytes are examined at once; the byte order makes the lowest bit the first byte.
static_assert(std::endian::native == std::endian::little);

// Sets the high bit of each byte of `word` that needs escaping or starts a multi-byte
// sequence. Borrows can mark bytes above a true match, never below it, so the lowest marked
// byte is always exact.
std::uint64_t escapeMask(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highBits = 0x8080808080808080;
    const auto zeroBytes = [](std::uint64_t w) { return (w - ones) & ~w & highBits; };
    const std::uint64_t controlBytes = (word - ones * 0x20) & ~word & highBits;
    return controlBytes | (word & highBits) | zeroBytes(word ^ (ones * '"')) |
           zeroBytes(word ^ (ones * '\\')) | zeroBytes(word ^ (ones * '/'));
}

// The first byte in [p, end) that needs escaping or is not ASCII, or end.
const char* findEscape(const char* p, const char* end) {
    std::uint64_t word;
    for (; end - p >= 8; p += 8) {
        std::memcpy(&word, p, 8);
        if (const std::uint64_t mask = escapeMask(word)) {
            return p + std::countr_zero(mask) / 8;
        }
    }
    for (; p != end; ++p) {
        if (escapes[static_cast<unsigned char>(*p)] != 0 ||
            static_cast<unsigned char>(*p) >= 0x80) {
            return p;
        }
    }
    return end;
}

// Escaped length is at most six bytes per input byte ("\u001f").
constexpr std::size_t mostEscapedBytes(std::size_t size) {
    return 6 * size + 2;
}

// Null when the text is not UTF-8: records check their text when they are made, but their
// fields can be set later, and what the writer writes must read back.
char* putString(char* out, std::string_view text) {
    static constexpr char hexDigits[] = "0123456789abcdef";
    *out++ = '"';
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* p = findEscape(run, end); p != end; p = findEscape(run, end)) {
        out = std::copy(run, p, out);
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x80) {
            const std::size_t length = Text::multiByteSequenceLength(
                std::string_view(p, static_cast<std::size_t>(end - p)));
            if (length == 0) {
                return nullptr;
            }
            out = std::copy(p, p + length, out);
            run = p + length;
            continue;
        }
        run = p + 1;
        const char escape = escapes[byte];
        *out++ = '\\';
        *out++ = escape;
        if (escape == 'u') {
            *out++ = '0';
            *out++ = '0';
            *out++ = hexDigits[byte >> 4];
            *out++ = hexDigits[byte & 0xF];
        }
    }
    out = std::copy(run, end, out);
    *out++ = '"';
    return out;
}

template <class Number> char* putNumber(char* out, Number number) {
    // 32 bytes hold any int64, uint64 and the longest shortest-form double
    // ("-2.2250738585072014e-308").
    const auto result = std::to_chars(out, out + 32, number);
    assert(result.ec == std::errc());
    return result.ptr;
}

char* putLiteral(char* out, std::string_view literal) {
    return std::copy(literal.begin(), literal.end(), out);
}

} // namespace

JsonWriter& JsonWriter::beginObject() {
    open(Scope::object, '{');
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    close(Scope::object, '}');
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    open(Scope::array, '[');
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    close(Scope::array, ']');
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    assert(!scopes_.empty() && scopes_.back() == Scope::object && !afterKey_);
    const std::size_t size = out_.size();
    char* out = grow(mostEscapedBytes(name.size()) + 2);
    if (needsComma_) {
        *out++ = ',';
    }
    out = putString(out, name);
    if (out == nullptr) {
        out_.resize(size);
        return key(Text::sanitizedUtf8(name));
    }
    *out++ = ':';
    commit(out);
    needsComma_ = false;
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    const std::size_t size = out_.size();
    const bool needsComma = needsComma_;
    const bool afterKey = afterKey_;
    char* const end = putString(beginValue(mostEscapedBytes(text.size())), text);
    if (end == nullptr) {
        // Written again cleaned, as if this attempt had never begun.
        out_.resize(size);
        needsComma_ = needsComma;
        afterKey_ = afterKey;
        return value(std::string_view(Text::sanitizedUtf8(text)));
    }
    commit(end);
    return *this;
}

JsonWriter& JsonWriter::value(const char* text) {
    if (text == nullptr) {
        return null();
    }
    return value(std::string_view(text));
}

JsonWriter& JsonWriter::value(double number) {
    if (std::isnan(number)) {
        throw JsonEncodingError("JSON cannot represent the number NaN");
    }
    if (std::isinf(number)) {
        throw JsonEncodingError(number > 0 ? "JSON cannot represent the number +infinity"
                                           : "JSON cannot represent the number -infinity");
    }
    // to_chars picks the shorter of plain and exponent form, so 0.5 stays "0.5", 5.0 is "5"
    // and 1e16 is "1e+16"; each form is valid JSON as written.
    commit(putNumber(beginValue(32), number));
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    commit(putNumber(beginValue(32), number));
    return *this;
}

JsonWriter& JsonWriter::value(std::uint64_t number) {
    commit(putNumber(beginValue(32), number));
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    commit(putLiteral(beginValue(5), flag ? "true" : "false"));
    return *this;
}

JsonWriter& JsonWriter::null() {
    commit(putLiteral(beginValue(4), "null"));
    return *this;
}

std::string JsonWriter::take() {
    std::string result = std::move(out_);
    out_ = std::string();
    reset();
    return result;
}

void JsonWriter::reset() {
    out_.clear();
    scopes_.clear();
    needsComma_ = false;
    afterKey_ = false;
}

char* JsonWriter::grow(std::size_t most) {
    const std::size_t size = out_.size();
    out_.resize(size + most);
    return out_.data() + size;
}

void JsonWriter::commit(const char* end) {
    out_.resize(static_cast<std::size_t>(end - out_.data()));
}

char* JsonWriter::beginValue(std::size_t most) {
    // Inside an object every value follows its key.
    assert(scopes_.empty() || scopes_.back() == Scope::array || afterKey_);
    char* out = grow(most + 1);
    if (needsComma_) {
        *out++ = ',';
    }
    needsComma_ = true;
    afterKey_ = false;
    return out;
}

void JsonWriter::open(Scope scope, char bracket) {
    char* out = beginValue(1);
    *out++ = bracket;
    commit(out);
    scopes_.push_back(scope);
    needsComma_ = false;
}

void JsonWriter::close([[maybe_unused]] Scope scope, char bracket) {
    assert(!scopes_.empty() && scopes_.back() == scope && !afterKey_);
    scopes_.pop_back();
    out_ += bracket;
    needsComma_ = true;
}

} // namespace larkvale
