#include "Components/AccessibilityText.h"

#include "Platform/Text.h"

namespace larkvale::AccessibilityText {

namespace {

template <class Parts> std::string join(const Parts& parts) {
    std::string text;
    for (const auto& each : parts) {
        const std::string part = Text::trimmed(std::string_view(each));
        if (part.empty()) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += part;
    }
    return text;
}

} // namespace

std::string combined(const std::vector<std::string>& parts) {
    return join(parts);
}

std::string combined(std::initializer_list<std::string_view> parts) {
    return join(parts);
}

} // namespace larkvale::AccessibilityText
