#pragma once

#include "Platform/AccessibilityElement.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace larkvale {

/// An address value (the document or page a window shows), as written by the application.
struct AccessibilityURL {
    std::string address;

    bool operator==(const AccessibilityURL&) const = default;
};

/// The value of one attribute, of whichever type the application gave it. Readers check
/// the type: a value of another type than expected counts as no value.
struct AccessibilityValue {
    using Array = std::vector<AccessibilityValue>;

    std::variant<bool, std::int64_t, std::string, AccessibilityURL, AccessibilityElement, Array>
        value;

    bool operator==(const AccessibilityValue&) const = default;
};

} // namespace larkvale
