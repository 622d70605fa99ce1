#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace larkvale::Support {

/// XDG_DATA_DIRS for a launched program: the system's data folders (schemas, icons, themes)
/// as links under `into`, without their desktop entries. The package test installs this
/// program's own entry on the machine while other tests run; a launch that saw it would
/// hand the scheme over to it, and name its own window after an entry soon removed.
inline std::string systemDataWithoutEntries(const std::filesystem::path& into) {
    namespace fs = std::filesystem;
    const char* listed = std::getenv("XDG_DATA_DIRS");
    std::string directories =
        listed != nullptr && *listed != '\0' ? listed : "/usr/local/share:/usr/share";
    std::string result;
    std::size_t index = 0;
    for (std::size_t start = 0; start <= directories.size(); ++index) {
        auto end = directories.find(':', start);
        if (end == std::string::npos) {
            end = directories.size();
        }
        const fs::path system = directories.substr(start, end - start);
        start = end + 1;
        const fs::path mirror = into / std::to_string(index);
        fs::create_directories(mirror);
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(system, error)) {
            if (entry.path().filename() != "applications") {
                fs::create_directory_symlink(entry.path(), mirror / entry.path().filename(), error);
            }
        }
        result += (result.empty() ? "" : ":") + mirror.string();
    }
    return result;
}

} // namespace larkvale::Support
