#pragma once

#include "Platform/AccessibilityValue.h"

#include <string>
#include <utility>

namespace larkvale {

/// A text attribute's value, for setting up the fake accessibility trees.
inline AccessibilityValue textValue(std::string value) {
    return {std::move(value)};
}

} // namespace larkvale
