#include "Platform/JsonScanner.h"

#include "Platform/Text.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace larkvale {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void JsonScanner::skipWhitespace() {
    while (next_ != end_ && (*next_ == ' ' || *next_ == '\n' || *next_ == '\r' || *next_ == '\t')) {
        ++next_;
    }
}

bool JsonScanner::consume(char token) {
    skipWhitespace();
    if (next_ != end_ && *next_ == token) {
        ++next_;
        return true;
    }
    return false;
}

void JsonScanner::expect(char token) {
    if (!consume(token)) {
        throw Mismatch();
    }
}

bool JsonScanner::atEnd() {
    skipWhitespace();
    return next_ == end_;
}

void JsonScanner::beginObject() {
    expect('{');
    firstMember_ = true;
}

void JsonScanner::endObject() {
    expect('}');
    firstMember_ = false;
}

bool JsonScanner::matchKey(std::string_view name) {
    if (!firstMember_ && !consume(',')) {
        return false;
    }
    skipWhitespace();
    // A key spelled with escapes is the same key, but rare enough to leave to the full reader.
    const auto size = static_cast<std::size_t>(end_ - next_);
    if (size < name.size() + 2 || next_[0] != '"' ||
        std::memcmp(next_ + 1, name.data(), name.size()) != 0 || next_[name.size() + 1] != '"') {
        return false;
    }
    next_ += name.size() + 2;
    if (!consume(':')) {
        return false;
    }
    firstMember_ = false;
    return true;
}

void JsonScanner::key(std::string_view name) {
    if (!matchKey(name)) {
        throw Mismatch();
    }
}

bool JsonScanner::optionalKey(std::string_view name) {
    const char* const before = next_;
    const bool first = firstMember_;
    if (matchKey(name)) {
        return true;
    }
    next_ = before;
    firstMember_ = first;
    return false;
}

std::string_view JsonScanner::string() {
    expect('"');
    const char* const start = next_;
    bool ascii = true;
    for (; next_ != end_ && *next_ != '"'; ++next_) {
        const auto byte = static_cast<unsigned char>(*next_);
        if (byte == '\\' || byte < 0x20) {
            throw Mismatch();
        }
        ascii = ascii && byte < 0x80;
    }
    if (next_ == end_) {
        throw Mismatch();
    }
    const std::string_view text(start, static_cast<std::size_t>(next_ - start));
    ++next_;
    if (!ascii && !Text::isValidUtf8(text)) {
        throw Mismatch();
    }
    return text;
}

double JsonScanner::number() {
    skipWhitespace();
    // JSON's grammar first: std::from_chars also takes forms JSON has not ("inf", "1.", "01").
    const char* p = next_;
    if (p != end_ && *p == '-') {
        ++p;
    }
    if (p == end_ || !isDigit(*p)) {
        throw Mismatch();
    }
    if (*p++ != '0') {
        while (p != end_ && isDigit(*p)) {
            ++p;
        }
    }
    if (p != end_ && *p == '.') {
        if (++p == end_ || !isDigit(*p)) {
            throw Mismatch();
        }
        while (p != end_ && isDigit(*p)) {
            ++p;
        }
    }
    if (p != end_ && (*p == 'e' || *p == 'E')) {
        if (++p != end_ && (*p == '+' || *p == '-')) {
            ++p;
        }
        if (p == end_ || !isDigit(*p)) {
            throw Mismatch();
        }
        while (p != end_ && isDigit(*p)) {
            ++p;
        }
    }
    double value = 0;
    const auto result = std::from_chars(next_, p, value);
    if (result.ec != std::errc() || result.ptr != p) {
        throw Mismatch();
    }
    next_ = p;
    return value;
}

std::int64_t JsonScanner::integer() {
    skipWhitespace();
    const char* p = next_;
    const bool negative = p != end_ && *p == '-';
    if (negative) {
        ++p;
    }
    const char* const digits = p;
    std::int64_t value = 0;
    while (p != end_ && isDigit(*p)) {
        if (p - digits == 18) {
            throw Mismatch(); // beyond what int64 always holds
        }
        value = value * 10 + (*p++ - '0');
    }
    if (p == digits || (*digits == '0' && p - digits > 1) ||
        (p != end_ && (*p == '.' || *p == 'e' || *p == 'E'))) {
        throw Mismatch();
    }
    next_ = p;
    return negative ? -value : value;
}

} // namespace larkvale
