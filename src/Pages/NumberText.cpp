#include "Pages/NumberText.h"

#include <unicode/numberformatter.h>

namespace larkvale::NumberText {

std::string grouped(std::int64_t value, const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        icu::number::NumberFormatter::withLocale(icu::Locale(locale.identifier().c_str()))
            .formatInt(value, status)
            .toString(status);
    if (U_FAILURE(status)) {
        return std::to_string(value);
    }
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace larkvale::NumberText
