#include "Platform/Testing/ScopedLocale.h"

#include <clocale>
#include <cstdio>
#include <stdexcept>

namespace larkvale {

ScopedLocale::ScopedLocale(const std::string& name) {
    std::locale wanted;
    try {
        wanted = std::locale(name);
    } catch (const std::runtime_error&) {
        return;
    }
    previousC_ = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, name.c_str()) == nullptr) {
        return;
    }
    previousGlobal_ = std::locale::global(wanted);
    active_ = true;
}

ScopedLocale::~ScopedLocale() {
    if (active_) {
        std::locale::global(previousGlobal_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }
}

std::string ScopedLocale::printfOneDecimal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

} // namespace larkvale
