#pragma once

#include <string>

/// Which locale the user chose for each kind of text, read from the environment as the C
/// library reads it, anew at each call: every text of one kind then follows one locale,
/// whichever part of the program writes it.
namespace larkvale::UserLocale {

enum class Category {
    /// Dates and times: LC_TIME.
    time,
    /// Grouped numbers: LC_NUMERIC.
    numbers,
    /// Case rules of a search: LC_CTYPE.
    text,
};

/// LC_ALL, else the category's own variable, else LANG, else "C".
std::string name(Category category);

} // namespace larkvale::UserLocale
