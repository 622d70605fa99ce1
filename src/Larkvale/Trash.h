#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

/// The user's trash as desktops share it: the home trash in the user's data directory, with
/// a "files" folder for what was trashed and an "info" file for each saying where it was.
namespace larkvale::Trash {

/// Moves `item` (a file or a folder, by its absolute path) into the home trash of
/// `dataHome`, the user's data directory, under a name not yet taken there. Only within one
/// file system: the move is a rename, never a copy. None on success, else what went wrong.
std::optional<std::string> moveToTrash(const std::filesystem::path& item,
                                       const std::filesystem::path& dataHome,
                                       std::chrono::system_clock::time_point now);

/// `path` as an info file's "Path=" value: bytes outside the unreserved set and "/" as %XX.
std::string encodedPath(const std::string& path);

} // namespace larkvale::Trash
