#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// Makes the browser's sign-in redirect reach this program: a desktop entry naming the
/// program as the handler of the callback scheme, and the user's default for that scheme.
/// An installed copy's entry ("<bundle identifier>.desktop", put in place by the package or
/// `make install`) handles the scheme by itself; the entry written at launch is only for a
/// copy without one, and goes once there is one, so that no two entries claim the scheme.
namespace SchemeHandler {

/// The entry written at launch, in the user's applications folder.
inline constexpr std::string_view desktopFileName = "larkvale.desktop";

/// The installed copy's entry for the build with `identifier`; none when the identifier
/// cannot name one.
std::optional<std::string> installedEntryName(std::string_view identifier);

/// The entry's text; none when the scheme is not a valid URL scheme or the path cannot be
/// written in an entry's command line (a line break, text that is not UTF-8).
std::optional<std::string> desktopEntry(const std::filesystem::path& executable,
                                        std::string_view scheme, std::string_view name);

/// `mimeapps` (a "mimeapps.list") with `entry` as the default for the scheme and every
/// other line kept; the same text when it already is.
std::string withDefaultHandler(std::string_view mimeapps, std::string_view scheme,
                               std::string_view entry = desktopFileName);

/// The entry `mimeapps` names as the default for the scheme, if any.
std::optional<std::string> defaultHandler(std::string_view mimeapps, std::string_view scheme);

/// Writes the entry into `dataHome`/applications and the default into
/// `configHome`/mimeapps.list, each only when its text changes. Best effort: false when
/// either could not be written.
bool install(const std::filesystem::path& dataHome, const std::filesystem::path& configHome,
             const std::filesystem::path& executable, std::string_view scheme,
             std::string_view name);

/// What a launch finds and the program it runs.
struct Launch {
    std::filesystem::path dataHome;
    std::filesystem::path configHome;
    /// Where the session's entries are, first one wins: the data home, then the system's.
    std::vector<std::filesystem::path> dataDirectories;
    std::filesystem::path executable;
    std::string scheme;
    std::string name;
    std::string identifier;
};

/// At each launch: with an installed copy's entry in one of the data directories, removes
/// the entry written at launch for this scheme and points a default that named it at the
/// installed one; without, writes this program's entry and default (install). Best effort:
/// false when a file could not be written or removed.
bool registerLaunch(const Launch& launch);

} // namespace SchemeHandler

} // namespace larkvale
