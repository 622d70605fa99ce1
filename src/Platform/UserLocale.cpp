#include "Platform/UserLocale.h"

#include <cstdlib>

namespace larkvale::UserLocale {

std::string name(Category category) {
    const char* own = category == Category::time      ? "LC_TIME"
                      : category == Category::numbers ? "LC_NUMERIC"
                                                      : "LC_CTYPE";
    for (const char* variable : {"LC_ALL", own, "LANG"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

} // namespace larkvale::UserLocale
