#include "Platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <memory>
#include <optional>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace larkvale::Text {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";
constexpr std::size_t icuMaxLength = std::numeric_limits<std::int32_t>::max();

// Calls `visit(codePoint, begin, end)` for each code point of `bytes` until it returns
// false. An ill-formed subpart arrives as a negative code point covering its bytes.
template <typename Visit> void forEachCodePoint(std::string_view bytes, Visit visit) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t length = bytes.size();
    std::size_t offset = 0;
    while (offset < length) {
        const std::size_t begin = offset;
        UChar32 codePoint = 0;
        U8_NEXT(data, offset, length, codePoint);
        if (!visit(codePoint, begin, offset)) {
            return;
        }
    }
}

// Runs an ICU function that reports the length it needs when the buffer is too small,
// retrying once with that length.
template <typename Char, typename Fill>
std::optional<std::basic_string<Char>> icuFilled(std::size_t estimate, Fill fill) {
    std::basic_string<Char> out(std::min(estimate, icuMaxLength), Char{});
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = fill(out.data(), static_cast<std::int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(length), Char{});
        status = U_ZERO_ERROR;
        length = fill(out.data(), length, &status);
    }
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// ICU works on UTF-16: convert in (ill-formed bytes become U+FFFD), run `transform`,
// convert back. Any ICU failure leaves the text as it was.
template <typename Transform> std::string throughUtf16(std::string_view text, Transform transform) {
    if (text.size() > icuMaxLength) {
        return std::string(text);
    }
    const auto utf16 =
        icuFilled<UChar>(text.size(), [&](UChar* dest, std::int32_t capacity, UErrorCode* status) {
            std::int32_t length = 0;
            u_strFromUTF8WithSub(dest, capacity, &length, text.data(),
                                 static_cast<std::int32_t>(text.size()), 0xFFFD, nullptr, status);
            return length;
        });
    if (!utf16) {
        return std::string(text);
    }
    const std::optional<std::u16string> result = transform(*utf16);
    if (!result) {
        return std::string(text);
    }
    auto utf8 = icuFilled<char>(result->size() * 3,
                                [&](char* dest, std::int32_t capacity, UErrorCode* status) {
                                    std::int32_t length = 0;
                                    u_strToUTF8(dest, capacity, &length, result->data(),
                                                static_cast<std::int32_t>(result->size()), status);
                                    return length;
                                });
    return utf8 ? std::move(*utf8) : std::string(text);
}

// Switches the calling thread to the C locale for its lifetime; other threads and the
// process-wide locale are untouched.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale() {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
        // A null locale_t only queries the current one, so a failed newlocale changes nothing.
        return locale;
    }

    locale_t previous_;
};

} // namespace

bool isValidUtf8(std::string_view bytes) {
    // Checked by hand rather than code point by code point through ICU: every line the
    // system writes passes here. Plain ASCII goes eight bytes at a time.
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes.size() - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = multiByteSequenceLength(bytes.substr(i));
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string sanitizedUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + replacementCharacter.size());
    forEachCodePoint(bytes, [&](UChar32 codePoint, std::size_t begin, std::size_t end) {
        out += codePoint < 0 ? replacementCharacter : bytes.substr(begin, end - begin);
        return true;
    });
    return out;
}

bool isWhitespaceOrNewline(char32_t codePoint) {
    switch (codePoint) {
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return (codePoint >= 0x0009 && codePoint <= 0x000D) ||
               (codePoint >= 0x2000 && codePoint <= 0x200A);
    }
}

bool isWhitespace(char32_t codePoint) {
    const bool lineBreak = (codePoint >= 0x000A && codePoint <= 0x000D) || codePoint == 0x0085 ||
                           codePoint == 0x2028 || codePoint == 0x2029;
    return !lineBreak && isWhitespaceOrNewline(codePoint);
}

namespace {

// strncasecmp and tolower would follow the C locale's idea of letters.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string lowercasedAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    return lower;
}

std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        if (!line.empty()) {
            lines.push_back(line);
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

namespace {

std::string trimmedBy(std::string_view text, bool (*trims)(char32_t)) {
    std::optional<std::size_t> first;
    std::size_t end = 0;
    forEachCodePoint(text, [&](UChar32 codePoint, std::size_t begin, std::size_t next) {
        // Ill-formed bytes are content, not whitespace.
        if (codePoint < 0 || !trims(static_cast<char32_t>(codePoint))) {
            first = first.value_or(begin);
            end = next;
        }
        return true;
    });
    return first ? std::string(text.substr(*first, end - *first)) : std::string();
}

} // namespace

std::string trimmed(std::string_view text) {
    return trimmedBy(text, isWhitespaceOrNewline);
}

std::string trimmedWhitespace(std::string_view text) {
    return trimmedBy(text, isWhitespace);
}

std::string lowercased(std::string_view text) {
    return throughUtf16(text, [](const std::u16string& utf16) {
        return icuFilled<UChar>(
            utf16.size(), [&](UChar* dest, std::int32_t capacity, UErrorCode* status) {
                // "" is the root locale: no Turkish or Lithuanian rules from the user's settings.
                return u_strToLower(dest, capacity, utf16.data(),
                                    static_cast<std::int32_t>(utf16.size()), "", status);
            });
    });
}

std::weak_ordering localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
    // A collator is not safe to share between threads; each thread opens its own once.
    struct Closer {
        void operator()(UCollator* collator) const { ucol_close(collator); }
    };
    thread_local const std::unique_ptr<UCollator, Closer> collator = [] {
        // The C locale's collation orders by code point, capitals first; a user without a
        // locale gets the root order instead.
        const std::string_view user = uloc_getDefault();
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open(user == "en_US_POSIX" ? "" : user.data(), &status);
        if (U_FAILURE(status)) {
            return std::unique_ptr<UCollator, Closer>();
        }
        // Secondary strength: base letters and accents count, case does not.
        ucol_setStrength(opened, UCOL_SECONDARY);
        return std::unique_ptr<UCollator, Closer>(opened);
    }();
    if (collator && a.size() <= icuMaxLength && b.size() <= icuMaxLength) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            ucol_strcollUTF8(collator.get(), a.data(), static_cast<std::int32_t>(a.size()),
                             b.data(), static_cast<std::int32_t>(b.size()), &status);
        if (U_SUCCESS(status)) {
            return result == UCOL_LESS      ? std::weak_ordering::less
                   : result == UCOL_GREATER ? std::weak_ordering::greater
                                            : std::weak_ordering::equivalent;
        }
    }
    return lowercased(a) <=> lowercased(b);
}

std::string nfc(std::string_view text) {
    return throughUtf16(text, [](const std::u16string& utf16) -> std::optional<std::u16string> {
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* normalizer = unorm2_getNFCInstance(&status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        return icuFilled<UChar>(utf16.size(),
                                [&](UChar* dest, std::int32_t capacity, UErrorCode* innerStatus) {
                                    return unorm2_normalize(normalizer, utf16.data(),
                                                            static_cast<std::int32_t>(utf16.size()),
                                                            dest, capacity, innerStatus);
                                });
    });
}

std::string formatFixed(double value, int decimals) {
    if (decimals < 0) {
        decimals = 6;
    }
    // Room for the longest fixed form: sign, 309 integer digits, the point and the decimals.
    std::string out(static_cast<std::size_t>(decimals) + 312, '\0');
    const auto result = std::to_chars(out.data(), out.data() + out.size(), value,
                                      std::chars_format::fixed, decimals);
    out.resize(static_cast<std::size_t>(result.ptr - out.data()));
    return out;
}

std::string format(const char* printfFormat, ...) {
    const CLocaleScope cLocale;
    va_list arguments;
    va_start(arguments, printfFormat);
    va_list retry;
    va_copy(retry, arguments);

    std::string out(256, '\0');
    const int length = std::vsnprintf(out.data(), out.size() + 1, printfFormat, arguments);
    va_end(arguments);
    if (length >= 0 && static_cast<std::size_t>(length) > out.size()) {
        out.assign(static_cast<std::size_t>(length), '\0');
        std::vsnprintf(out.data(), out.size() + 1, printfFormat, retry);
    }
    va_end(retry);
    out.resize(static_cast<std::size_t>(std::max(length, 0)));
    return out;
}

} // namespace larkvale::Text
