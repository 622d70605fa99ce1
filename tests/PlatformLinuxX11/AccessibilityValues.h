#pragma once

#include "Platform/Accessibility.h"
#include "Platform/AccessibilityValue.h"

#include <optional>
#include <string>
#include <variant>

namespace larkvale {

/// The value an attribute read gave, when it succeeded and holds a `T`.
template <class T>
std::optional<T> heldValue(const AccessibilityResult<AccessibilityValue>& result) {
    if (!result.value || !std::holds_alternative<T>(result.value->value)) {
        return std::nullopt;
    }
    return std::get<T>(result.value->value);
}

inline std::optional<std::string> heldText(const AccessibilityResult<AccessibilityValue>& result) {
    return heldValue<std::string>(result);
}

} // namespace larkvale
