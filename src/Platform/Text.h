#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Text as the system handles it: valid UTF-8, the platform's whitespace set, Unicode
/// lower-casing and composition, and numbers printed the same way in every locale.
namespace larkvale::Text {

/// The bytes with every ill-formed UTF-8 sequence replaced by U+FFFD, one per maximal
/// ill-formed subpart (overlong forms, surrogates and code points above U+10FFFF are
/// ill-formed). Valid input comes back unchanged.
std::string sanitizedUtf8(std::string_view bytes);

bool isValidUtf8(std::string_view bytes);

/// The length of the well-formed UTF-8 sequence of two to four bytes that starts at
/// `bytes[0]`, a byte of 0x80 or above; 0 when none starts there. The range of the byte
/// after the lead excludes overlong forms, surrogates and code points past U+10FFFF.
inline std::size_t multiByteSequenceLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

/// Tab through carriage return, space, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028,
/// U+2029, U+202F, U+205F and U+3000. Zero-width space and U+FEFF are not whitespace.
bool isWhitespaceOrNewline(char32_t codePoint);

/// The same set without the line breaks (line feed through carriage return, U+0085, U+2028,
/// U+2029): tab and the space separators.
bool isWhitespace(char32_t codePoint);

/// Equality that ignores the case of ASCII letters only, for protocol words such as URL
/// schemes, host names and HTTP header names.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
/// The text with its ASCII capitals in lower case and everything else as it is.
std::string lowercasedAscii(std::string_view text);

/// The lines of a text split at every "\n", empty ones left out. The views point into
/// `text`, which must outlive them.
std::vector<std::string_view> nonEmptyLines(std::string_view text);

/// The text without leading and trailing whitespace and newlines.
std::string trimmed(std::string_view text);

/// The text without leading and trailing spaces and tabs; line breaks stay.
std::string trimmedWhitespace(std::string_view text);

/// Full Unicode lower-casing by the root locale's rules, whatever the user's locale.
/// On an ICU failure the text comes back as it was.
std::string lowercased(std::string_view text);

/// Order for lists the user reads: the user's locale's collation, ignoring case (accents
/// still count). Ill-formed bytes compare as U+FFFD.
std::weak_ordering localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

/// Canonical composition (NFC). On an ICU failure the text comes back as it was.
std::string nfc(std::string_view text);

/// `value` with `decimals` digits after the point, digit for digit what printf's "%.*f"
/// prints in the C locale (correctly rounded from the exact binary value; a negative
/// `decimals` means six, as for printf). Never a decimal comma.
std::string formatFixed(double value, int decimals);

/// printf-style formatting in the C locale, whatever locale the process or thread uses.
[[gnu::format(printf, 1, 2)]] std::string format(const char* printfFormat, ...);

} // namespace larkvale::Text
