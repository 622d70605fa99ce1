#include "Components/DesktopPreferences.h"

#include <cctype>

namespace larkvale::DesktopPreferences {

bool isDarkThemeName(std::string_view name) {
    // "dark" as a word of its own: "Adwaita-dark", "Breeze Dark", not "Darkly".
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && std::isalnum(static_cast<unsigned char>(name[end]))) {
            ++end;
        }
        const auto word = name.substr(start, end - start);
        if (word.size() == 4) {
            std::string lower;
            for (char c : word) {
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            if (lower == "dark") {
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

Appearance appearance(const AppearanceSources& sources) {
    if (sources.colorScheme == 1u) {
        return Appearance::dark;
    }
    if (sources.colorScheme == 2u) {
        return Appearance::light;
    }
    // A theme name only ever says dark: a plain "Breeze" may still come with a dark palette.
    if (sources.gtkTheme && isDarkThemeName(*sources.gtkTheme)) {
        return Appearance::dark;
    }
    if (sources.windowLightness && *sources.windowLightness < 0.5) {
        return Appearance::dark;
    }
    return Appearance::light;
}

bool reduceMotion(const MotionSources& sources) {
    if (sources.override == "1") {
        return true;
    }
    if (sources.override == "0") {
        return false;
    }
    if (sources.enableAnimations == false) {
        return true;
    }
    return sources.animationFactor && *sources.animationFactor <= 0;
}

} // namespace larkvale::DesktopPreferences
