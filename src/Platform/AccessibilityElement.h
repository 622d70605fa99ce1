#pragma once

#include <cstdint>
#include <string>

namespace larkvale {

/// One user-interface object of an application as the accessibility interface shows it: an
/// application, a window, a text field.
///
/// A plain value: the adapter that made it finds the object again from `identity` (an
/// AT-SPI bus name and object path, an X window). Two elements are the same object exactly
/// when they are equal, so an adapter hands out the same identity for the same object
/// every time.
struct AccessibilityElement {
    /// The process that answers questions about the object.
    std::int32_t processIdentifier = 0;
    std::string identity;

    bool operator==(const AccessibilityElement&) const = default;
    auto operator<=>(const AccessibilityElement&) const = default;
};

} // namespace larkvale
