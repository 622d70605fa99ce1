#pragma once

#include "Platform/DesktopEntry.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace larkvale {

/// Names applications after their desktop entries, from what their windows say of them
/// (an X11 WM_CLASS, a Wayland application id), so that one application has the same name
/// and identifier on every display server.
///
/// The entry is the one whose StartupWMClass is one of the window's names, else the one
/// whose id is one of them (ignoring case), else the only one whose Exec starts the program
/// the instance names. Entries are read again when their folders change: with Qt's event
/// loop, a look-up after the folders were watched to change (or a missing folder's parent,
/// until it appears); without one, every look-up asks the folders' times.
class DesktopEntryNames {
public:
    struct Identity {
        /// The desktop entry's id; none when no entry matched.
        std::optional<std::string> bundleIdentifier;
        /// The entry's name, else the window's class, else its instance.
        std::optional<std::string> localizedName;

        bool operator==(const Identity&) const = default;
    };

    /// `dataDirectories` hold the "applications" folders of desktop entries, first one wins.
    DesktopEntryNames(std::vector<std::filesystem::path> dataDirectories,
                      std::vector<std::string> localeSuffixes);
    ~DesktopEntryNames();
    DesktopEntryNames(const DesktopEntryNames&) = delete;
    DesktopEntryNames& operator=(const DesktopEntryNames&) = delete;

    /// The application of a window whose WM_CLASS is `instance` and `windowClass` (a Wayland
    /// window gives its application id as both).
    Identity identity(std::string_view instance, std::string_view windowClass);

private:
    class FolderWatch;

    void loadEntriesIfChanged();

    std::vector<std::filesystem::path> dataDirectories_;
    std::vector<std::string> localeSuffixes_;
    std::map<std::string, DesktopEntry, std::less<>> entries_;
    std::vector<std::filesystem::file_time_type> entriesStamp_;
    bool entriesLoaded_ = false;
    std::map<std::tuple<std::string, std::string>, Identity> identities_;
    std::unique_ptr<FolderWatch> watch_;
};

} // namespace larkvale
