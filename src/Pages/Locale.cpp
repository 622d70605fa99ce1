#include "Pages/Locale.h"

#include "Platform/UserLocale.h"

#include <array>
#include <unicode/uloc.h>

namespace larkvale {

namespace {

// The C locale's texts as the components write them: US English, digits grouped.
constexpr std::string_view neutral = "en_US";

std::string canonical(std::string_view name) {
    // "C.UTF-8" is the C locale with another character set.
    if (name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.")) {
        return std::string(neutral);
    }
    const std::string input(name);
    std::array<char, ULOC_FULLNAME_CAPACITY> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length = uloc_canonicalize(
        input.c_str(), buffer.data(), static_cast<std::int32_t>(buffer.size()), &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || length <= 0) {
        return std::string(neutral);
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace

Locale::Locale(std::string_view name) : identifier_(canonical(name)) {}

Locale Locale::current(Category category) {
    return Locale(UserLocale::name(category == Category::time      ? UserLocale::Category::time
                                   : category == Category::numbers ? UserLocale::Category::numbers
                                                                   : UserLocale::Category::text));
}

std::string Locale::language() const {
    std::array<char, ULOC_LANG_CAPACITY> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length = uloc_getLanguage(identifier_.c_str(), buffer.data(),
                                                 static_cast<std::int32_t>(buffer.size()), &status);
    if (U_FAILURE(status) || length <= 0) {
        return {};
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace larkvale
