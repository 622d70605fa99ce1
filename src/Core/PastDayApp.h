#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

namespace larkvale {

/// One application seen in a reconstructed past day. Lookups of an application key on
/// `bundleIdentifier` alone; two values with one identifier and different names still
/// differ.
struct PastDayApp {
    std::string bundleIdentifier;
    /// The name the reader chose for display.
    std::string name;

    /// Both texts come from the system's logs and files, so they are made valid UTF-8.
    PastDayApp(std::string identifier, std::string displayName);

    /// Ordered by bundle identifier, then name, for sorted sets and maps.
    auto operator<=>(const PastDayApp&) const = default;
};

} // namespace larkvale

template <> struct std::hash<larkvale::PastDayApp> {
    std::size_t operator()(const larkvale::PastDayApp& app) const noexcept;
};
