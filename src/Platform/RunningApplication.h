#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace larkvale {

/// How an application shows itself on the desktop.
enum class ActivationPolicy {
    /// Has ordinary windows the user switches to (listed in the task bar or dock).
    regular,
    /// Shows windows of its own now and then, but is not listed (a panel, a tray tool).
    accessory,
    /// Shows nothing: a helper or background process.
    prohibited,
};

/// An application process as the desktop knows it.
struct RunningApplication {
    std::int32_t processIdentifier = 0;
    /// The desktop's identifier of the application (its desktop-entry id), when it has one.
    std::optional<std::string> bundleIdentifier{};
    /// The name the user sees, in the user's language, when the desktop knows one.
    std::optional<std::string> localizedName{};
    ActivationPolicy activationPolicy = ActivationPolicy::regular;

    bool operator==(const RunningApplication&) const = default;
};

} // namespace larkvale
