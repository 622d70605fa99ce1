#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// The query items of a sign-in callback: an address in the application's scheme with host
/// "auth" and path "/callback".
struct SignInCallback {
    /// The first "code" item's value; nothing when missing, valueless, empty or not UTF-8
    /// once decoded.
    std::optional<std::string> code;
    /// The first "state" item's value, read the same way.
    std::optional<std::string> state;

    /// Nothing when `url` is not a callback at all, which the caller then ignores. Scheme,
    /// host and path are compared on the raw text, exactly and with their case (a parser
    /// would lower-case them, and "Auth" or "LARKVALE-DEV:" must not pass); only the query
    /// is decoded, without turning "+" into a space. A callback whose query cannot be read
    /// has no items.
    static std::optional<SignInCallback> parse(std::string_view url, std::string_view scheme);

    bool operator==(const SignInCallback&) const = default;
};

} // namespace larkvale
