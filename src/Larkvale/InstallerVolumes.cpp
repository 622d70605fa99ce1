#include "Larkvale/InstallerVolumes.h"

#include "Larkvale/RunningCopies.h"
#include "Platform/Linux/DetachedProcess.h"

#include <sstream>
#include <system_error>

namespace larkvale::InstallerVolumes {

namespace fs = std::filesystem;

namespace {

/// The table escapes blanks, tabs, newlines and backslashes as \ooo.
std::string unescaped(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            text.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                             (field[i + 3] - '0')));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

bool isReadOnly(std::string_view options) {
    std::size_t start = 0;
    while (start <= options.size()) {
        const auto comma = options.find(',', start);
        const auto option = options.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (option == "ro") {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return false;
}

bool isBelow(const fs::path& path, const fs::path& root) {
    const std::string prefix = root.string() + "/";
    return path.string().compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::vector<InstallerVolume> find(std::string_view mountInfo,
                                  const std::vector<fs::path>& mediaRoots,
                                  const std::string& folderName, std::string_view identifier) {
    std::vector<InstallerVolume> found;
    if (folderName.empty() || folderName == "." || folderName == "..") {
        return found;
    }
    std::istringstream lines{std::string(mountInfo)};
    std::string line;
    while (std::getline(lines, line)) {
        // id parent major:minor root mount-point options [optional...] - type source super
        std::istringstream fields(line);
        std::vector<std::string> parts;
        for (std::string field; fields >> field;) {
            parts.push_back(field);
        }
        std::size_t separator = 6;
        while (separator < parts.size() && parts[separator] != "-") {
            ++separator;
        }
        if (parts.size() < 6 || separator + 2 >= parts.size()) {
            continue;
        }
        const fs::path mountPoint = unescaped(parts[4]);
        const std::string device = unescaped(parts[separator + 2]);
        if (!isReadOnly(parts[5]) || !device.starts_with("/dev/")) {
            continue;
        }
        bool mountedForUser = false;
        for (const fs::path& root : mediaRoots) {
            mountedForUser = mountedForUser || isBelow(mountPoint, root);
        }
        if (!mountedForUser) {
            continue;
        }
        // The bundle's program is whatever sits beside its Info.json.
        if (RunningCopies::bundleIdentifier(mountPoint / folderName / "Info.json") == identifier) {
            found.push_back({device, mountPoint});
        }
    }
    return found;
}

std::vector<fs::path> mediaRoots(const std::string& user) {
    if (user.empty() || user.find('/') != std::string::npos || user == "." || user == "..") {
        return {};
    }
    return {fs::path("/media") / user, fs::path("/run/media") / user};
}

void eject(const InstallerVolume& volume) {
    // The device is its own argument, and begins with "/dev/": never read as an option.
    DetachedProcess::start("/usr/bin/udisksctl",
                           {"unmount", "--block-device", volume.device, "--no-user-interaction"});
}

} // namespace larkvale::InstallerVolumes
