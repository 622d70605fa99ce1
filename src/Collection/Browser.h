#pragma once

#include <optional>
#include <string>

namespace larkvale {

/// The browser families whose pages have a web host to find.
enum class Browser {
    safari,
    /// Builds its accessibility tree only once asked to.
    chromium,
    firefox,
};

/// The family of an application by its identifier; none for any other application.
std::optional<Browser> browserFor(const std::optional<std::string>& bundleIdentifier);

} // namespace larkvale
