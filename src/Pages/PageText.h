#pragma once

#include "Pages/Locale.h"

#include <cstddef>
#include <string>
#include <string_view>

/// The small text rules every page shares: joiners, cutting long texts to a number of
/// user-perceived characters, the two trimming classes and the case-insensitive search.
namespace larkvale::PageText {

/// " · ": space, U+00B7 MIDDLE DOT, space.
inline constexpr std::string_view dotJoiner = " \u00B7 ";
/// " – ": space, U+2013 EN DASH, space.
inline constexpr std::string_view rangeJoiner = " \u2013 ";
/// "…" (U+2026).
inline constexpr std::string_view ellipsis = "\u2026";
/// "—" (U+2014): a value the page does not have.
inline constexpr std::string_view missingMark = "\u2014";

/// Characters trimmed off the ends of a text.
enum class Trim {
    /// Space separators (U+0020, U+00A0, U+2000-U+200A, U+202F, U+3000, ...) and tab; line
    /// breaks stay.
    spacesAndTabs,
    /// Those and every line break and other vertical space.
    whitespaceAndNewlines,
};

std::string trimmed(std::string_view text, Trim trim);

/// User-perceived characters (extended grapheme clusters): a flag, an emoji with its
/// modifiers or a letter with combining marks counts once.
std::size_t characterCount(std::string_view text);

/// The text whole when it has at most `limit` characters; otherwise its first `limit`
/// characters, trimmed of spaces and tabs at both ends, followed by "…".
std::string cut(std::string_view text, std::size_t limit);

/// A text to look for, ignoring case by the locale's rules (in Turkish "I" matches "ı")
/// and how a character was composed ("é" as one code point or as "e" and an accent).
class Search {
public:
    Search(std::string_view query, const Locale& locale);

    /// An empty query occurs in every text.
    bool isEmpty() const { return folded_.empty(); }
    bool occursIn(std::string_view text) const;

    /// A text folded by this search's rules, to be searched many times with occursInFolded().
    std::u16string fold(std::string_view text) const;
    bool occursInFolded(std::u16string_view folded) const;
    /// Every text this search finds, `wider` finds too (it looks for a part of this query
    /// by the same rules): a query that grew only narrows what it found.
    bool narrows(const Search& wider) const;
    bool usesRulesOf(const Search& other) const { return turkic_ == other.turkic_; }

    bool operator==(const Search&) const = default;

private:
    bool turkic_;
    std::u16string folded_;
};

inline bool containsIgnoringCase(std::string_view text, std::string_view query,
                                 const Locale& locale) {
    return Search(query, locale).occursIn(text);
}

} // namespace larkvale::PageText
