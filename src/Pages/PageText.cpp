#include "Pages/PageText.h"

#include "Platform/Text.h"

#include <limits>
#include <memory>
#include <optional>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace larkvale::PageText {

namespace {

constexpr std::size_t icuMaxLength = std::numeric_limits<std::int32_t>::max();

bool isSpaceOrTab(UChar32 codePoint) {
    return codePoint == '\t' || u_charType(codePoint) == U_SPACE_SEPARATOR;
}

std::string trimmedSpacesAndTabs(std::string_view text) {
    std::optional<std::size_t> first;
    std::size_t end = 0;
    const auto length = static_cast<std::int32_t>(std::min(text.size(), icuMaxLength));
    for (std::int32_t next = 0; next < length;) {
        const std::int32_t begin = next;
        UChar32 codePoint = 0;
        U8_NEXT(text.data(), next, length, codePoint);
        // Ill-formed bytes (negative) are content.
        if (codePoint < 0 || !isSpaceOrTab(codePoint)) {
            first = first.value_or(static_cast<std::size_t>(begin));
            end = static_cast<std::size_t>(next);
        }
    }
    return first ? std::string(text.substr(*first, end - *first)) : std::string();
}

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

// Byte offset of the end of the first `limit` characters, or none when the text has no
// more than `limit` characters. `count` receives the characters seen.
std::optional<std::size_t> characterBoundary(std::string_view text, std::size_t limit,
                                             std::size_t& count) {
    count = 0;
    if (text.empty()) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* utext =
        utext_openUTF8(nullptr, text.data(),
                       static_cast<std::int64_t>(std::min(text.size(), icuMaxLength)), &status);
    // Opening one loads ICU's rules; the stream cuts several texts per row at every rebuild.
    thread_local const std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator = [] {
        UErrorCode opened = U_ZERO_ERROR;
        return std::unique_ptr<UBreakIterator, BreakIteratorCloser>(
            ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &opened));
    }();
    if (!iterator) {
        utext_close(utext);
        return std::nullopt;
    }
    ubrk_setUText(iterator.get(), utext, &status);
    if (U_FAILURE(status)) {
        // Without ICU's character rules the text is kept whole.
        utext_close(utext);
        return std::nullopt;
    }
    std::optional<std::size_t> boundary;
    if (limit == 0) {
        boundary = 0;
    }
    for (std::int32_t at = ubrk_next(iterator.get()); at != UBRK_DONE;
         at = ubrk_next(iterator.get())) {
        ++count;
        if (count == limit) {
            boundary = static_cast<std::size_t>(at);
        } else if (count > limit) {
            break;
        }
    }
    utext_close(utext);
    return count > limit ? boundary : std::nullopt;
}

std::u16string utf16(std::string_view text) {
    const auto length = static_cast<std::int32_t>(std::min(text.size(), icuMaxLength));
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    std::int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), length, &written, text.data(), length, 0xFFFD, nullptr,
                         &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(written) : 0);
    return out;
}

// Plain ASCII is its own composition, and folds letter by letter: no ICU for the usual
// application names and hosts.
std::optional<std::u16string> asciiFolded(std::string_view text, bool turkic) {
    std::u16string out(std::min(text.size(), icuMaxLength), u'\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            return std::nullopt;
        }
        if (byte >= 'A' && byte <= 'Z') {
            // Turkic folding takes "I" to the dotless "ı".
            out[i] = turkic && byte == 'I' ? u'\u0131' : static_cast<char16_t>(byte - 'A' + 'a');
        } else {
            out[i] = static_cast<char16_t>(byte);
        }
    }
    return out;
}

// Composed (NFC), then case-folded; Turkic folding keeps dotted and dotless i apart.
std::u16string folded(std::string_view text, bool turkic) {
    if (std::optional<std::u16string> ascii = asciiFolded(text, turkic)) {
        return std::move(*ascii);
    }
    std::u16string source = utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    if (const UNormalizer2* nfc = unorm2_getNFCInstance(&status); U_SUCCESS(status)) {
        const auto length = static_cast<std::int32_t>(source.size());
        std::u16string composed(source.size() * 3 + 1, u'\0');
        const std::int32_t written =
            unorm2_normalize(nfc, source.data(), length, composed.data(),
                             static_cast<std::int32_t>(composed.size()), &status);
        if (U_SUCCESS(status)) {
            composed.resize(static_cast<std::size_t>(written));
            source = std::move(composed);
        }
    }
    // Full folding can triple a text's length ("ΐ" becomes three code units).
    std::u16string out(source.size() * 3 + 1, u'\0');
    status = U_ZERO_ERROR;
    const std::int32_t written =
        u_strFoldCase(out.data(), static_cast<std::int32_t>(out.size()), source.data(),
                      static_cast<std::int32_t>(source.size()),
                      turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) {
        return source;
    }
    out.resize(static_cast<std::size_t>(written));
    return out;
}

} // namespace

std::string trimmed(std::string_view text, Trim trim) {
    return trim == Trim::spacesAndTabs ? trimmedSpacesAndTabs(text) : Text::trimmed(text);
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    characterBoundary(text, std::numeric_limits<std::size_t>::max(), count);
    return count;
}

std::string cut(std::string_view text, std::size_t limit) {
    // Every byte is at most one character: a text this short is whole without asking ICU.
    if (text.size() <= limit) {
        return std::string(text);
    }
    std::size_t count = 0;
    const std::optional<std::size_t> boundary = characterBoundary(text, limit, count);
    if (!boundary) {
        return std::string(text);
    }
    return trimmedSpacesAndTabs(text.substr(0, *boundary)) + std::string(ellipsis);
}

Search::Search(std::string_view query, const Locale& locale) {
    const std::string language = locale.language();
    turkic_ = language == "tr" || language == "az";
    folded_ = folded(query, turkic_);
}

bool Search::occursIn(std::string_view text) const {
    return folded_.empty() || occursInFolded(fold(text));
}

std::u16string Search::fold(std::string_view text) const {
    return folded(text, turkic_);
}

bool Search::occursInFolded(std::u16string_view text) const {
    return text.find(folded_) != std::u16string_view::npos;
}

bool Search::narrows(const Search& wider) const {
    return turkic_ == wider.turkic_ && folded_.find(wider.folded_) != std::u16string::npos;
}

} // namespace larkvale::PageText
