#pragma once

#include "Platform/Environment.h"

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// What the past-day sources read from one desktop entry ("<id>.desktop" in an
/// "applications" folder of the XDG data folders): its "Desktop Entry" group only.
struct DesktopEntry {
    /// The file name without ".desktop".
    std::string id{};
    std::filesystem::path location{};
    /// "Name" in the user's language where the entry has it, else plain "Name".
    std::string name{};
    /// Plain "Name".
    std::string untranslatedName{};
    /// The file name of the program "Exec" starts (after an "env" and its assignments).
    std::string program{};
    bool isApplication = false;
    /// Not shown in menus: a helper rather than an application the user switches to.
    bool noDisplay = false;
    /// Deleted: the entry hides any of the same id in a later data folder.
    bool hidden = false;
    /// "StartupWMClass": the WM_CLASS of the application's windows, when it differs from the
    /// id.
    std::string startupWMClass{};
    /// "Icon": a name in the icon theme or an absolute path to an image.
    std::string icon{};

    bool operator==(const DesktopEntry&) const = default;

    /// The entry in `text`; `localeSuffixes` are tried in order for "Name[...]".
    static DesktopEntry parse(std::string_view text, std::string id, std::filesystem::path location,
                              std::span<const std::string> localeSuffixes);
    /// The entry in the file, its id from the file name; none when the file cannot be read.
    static std::optional<DesktopEntry> read(const std::filesystem::path& file,
                                            std::span<const std::string> localeSuffixes);

    /// The suffixes of localized keys for the user's messages locale (LC_ALL, LC_MESSAGES,
    /// LANG): "de_DE.UTF-8@euro" gives "de_DE@euro", "de_DE", "de@euro", "de".
    static std::vector<std::string> localeSuffixes(const Environment& environment);

    /// Only these ids are ever turned into a path: letters, digits, ".", "_", "-" and "+",
    /// not beginning with "." and without "..".
    static bool isId(std::string_view id);
    /// The id of "<id>.desktop", when it is one that may reach a path.
    static std::optional<std::string> idOf(const std::filesystem::path& file);

    /// Every application entry by id in the "applications" folders of `dataDirectories`,
    /// one per id: the first data folder that holds an id decides (a hidden entry there
    /// hides the id).
    static std::map<std::string, DesktopEntry, std::less<>>
    applications(std::span<const std::filesystem::path> dataDirectories,
                 std::span<const std::string> localeSuffixes);
};

/// The words of a command line as a shell would split it: blanks separate, single quotes
/// take everything literally, double quotes and backslashes escape.
std::vector<std::string> commandWords(std::string_view commandLine);

/// The file name of the program a command line starts, skipping "env" and the variable
/// assignments after it; empty when there is none.
std::string programName(std::string_view commandLine);

} // namespace larkvale
