#include "Platform/JsonScanner.h"

#include "Platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

namespace larkvale {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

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

bool JsonScanner::matchSpacedKey(std::string_view name) {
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
    // Eight bytes at a time while they are plain ASCII: no quote, backslash or control
    // character. The first word holding any of them, or a byte beyond ASCII, goes byte by
    // byte from there.
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    const auto hasZeroByte = [](std::uint64_t word) { return (word - ones) & ~word & highs; };
    while (end_ - next_ >= 8) {
        std::uint64_t word;
        std::memcpy(&word, next_, 8);
        const std::uint64_t special = ((word - ones * 0x20) & ~word & highs) |
                                      hasZeroByte(word ^ (ones * '"')) |
                                      hasZeroByte(word ^ (ones * '\\')) | (word & highs);
        if (special != 0) {
            break;
        }
        next_ += 8;
    }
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
    // JSON's grammar, checked here: std::from_chars also takes forms JSON has not ("inf",
    // "1.", "01").
    const char* p = next_;
    const bool negative = p != end_ && *p == '-';
    if (negative) {
        ++p;
    }
    if (p == end_ || !isDigit(*p)) {
        throw Mismatch();
    }
    const char* const integerPart = p;
    if (*p == '0') {
        ++p;
    } else {
        while (p != end_ && isDigit(*p)) {
            ++p;
        }
    }
    const char* const integerEnd = p;
    const char* fraction = p;
    const char* fractionEnd = p;
    if (p != end_ && *p == '.') {
        if (++p == end_ || !isDigit(*p)) {
            throw Mismatch();
        }
        fraction = p;
        while (p != end_ && isDigit(*p)) {
            ++p;
        }
        fractionEnd = p;
    }
    int exponent = 0;
    if (p != end_ && (*p == 'e' || *p == 'E')) {
        const bool negativeExponent = ++p != end_ && *p == '-';
        if (p != end_ && (*p == '+' || *p == '-')) {
            ++p;
        }
        if (p == end_ || !isDigit(*p)) {
            throw Mismatch();
        }
        while (p != end_ && isDigit(*p)) {
            exponent = std::min(exponent * 10 + (*p++ - '0'), 100000); // far out either way
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    // Up to 19 digits fit in 64 bits. Digits up to 2^53 and powers of ten up to 10^22 are
    // doubles exactly, so one multiplication or division rounds correctly: the value
    // from_chars gives, only sooner. Most numbers the writer writes (up to 16 digits) are
    // read this way.
    const auto integerDigits = integerEnd - integerPart;
    const auto fractionDigits = fractionEnd - fraction;
    if (integerDigits + fractionDigits <= 19) {
        std::uint64_t digits = 0;
        for (const char* d = integerPart; d != integerEnd; ++d) {
            digits = digits * 10 + static_cast<std::uint64_t>(*d - '0');
        }
        for (const char* d = fraction; d != fractionEnd; ++d) {
            digits = digits * 10 + static_cast<std::uint64_t>(*d - '0');
        }
        const auto scale = static_cast<long>(exponent) - fractionDigits;
        if (digits <= std::uint64_t{1} << 53 && scale >= -22 && scale <= 22) {
            const auto exact = static_cast<double>(digits);
            const double magnitude =
                scale < 0 ? exact / powersOfTen[-scale] : exact * powersOfTen[scale];
            next_ = p;
            return negative ? -magnitude : magnitude;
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
