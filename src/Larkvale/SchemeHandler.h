#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// Makes the browser's sign-in redirect reach this program: a desktop entry naming the
/// program as the handler of the callback scheme, and the user's default for that scheme.
namespace SchemeHandler {

inline constexpr std::string_view desktopFileName = "larkvale.desktop";

/// The entry's text; none when the scheme is not a valid URL scheme or the path cannot be
/// written in an entry's command line (a line break, text that is not UTF-8).
std::optional<std::string> desktopEntry(const std::filesystem::path& executable,
                                        std::string_view scheme, std::string_view name);

/// `mimeapps` (a "mimeapps.list") with this entry as the default for the scheme and every
/// other line kept; the same text when it already is.
std::string withDefaultHandler(std::string_view mimeapps, std::string_view scheme);

/// Writes the entry into `dataHome`/applications and the default into
/// `configHome`/mimeapps.list, each only when its text changes. Best effort: false when
/// either could not be written.
bool install(const std::filesystem::path& dataHome, const std::filesystem::path& configHome,
             const std::filesystem::path& executable, std::string_view scheme,
             std::string_view name);

} // namespace SchemeHandler

} // namespace larkvale
