#pragma once

#include <string>
#include <string_view>

namespace larkvale {

/// Whose conventions a page's texts follow: month and weekday names, 12- or 24-hour clock,
/// digit grouping, case rules of the search. Holds an ICU locale identifier ("en_US",
/// "de_DE").
class Locale {
public:
    /// `name` in ICU or POSIX form ("de_DE", "de_DE.UTF-8", "de-DE"); "C" and "POSIX" are
    /// the neutral "en_US_POSIX".
    explicit Locale(std::string_view name);

    /// The user's locale for dates and numbers, read anew at each call so that it follows
    /// the environment: LC_ALL, else LC_TIME, else LANG, else the neutral one.
    static Locale current();

    const std::string& identifier() const { return identifier_; }
    /// "de" of "de_DE".
    std::string language() const;

    bool operator==(const Locale&) const = default;

private:
    std::string identifier_;
};

} // namespace larkvale
