#pragma once

#include <string>
#include <string_view>

namespace larkvale {

/// Whose conventions a page's texts follow: month and weekday names, 12- or 24-hour clock,
/// digit grouping, case rules of the search. Holds an ICU locale identifier ("en_US",
/// "de_DE").
class Locale {
public:
    /// `name` in ICU or POSIX form ("de_DE", "de_DE.UTF-8", "de-DE"); "C" and "POSIX" read
    /// as "en_US", as they do for the components (DisplayLocale).
    explicit Locale(std::string_view name);

    /// What a text is written for: the desktop lets a user pick each apart (English words
    /// with German dates, say).
    enum class Category {
        /// Dates and times: LC_TIME.
        time,
        /// Grouped numbers: LC_NUMERIC.
        numbers,
        /// Case rules of a search: LC_CTYPE.
        text,
    };

    /// The user's locale for `category`, read anew at each call so that it follows the
    /// environment: LC_ALL, else the category's variable, else LANG, else the neutral one.
    static Locale current(Category category = Category::time);

    const std::string& identifier() const { return identifier_; }
    /// "de" of "de_DE".
    std::string language() const;

    bool operator==(const Locale&) const = default;

private:
    std::string identifier_;
};

} // namespace larkvale
