#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// A mounted volume the application may have been installed from.
struct InstallerVolume {
    /// The block device, as the mount table names it ("/dev/sr0", "/dev/loop3").
    std::string device;
    std::filesystem::path mountPoint;

    bool operator==(const InstallerVolume&) const = default;
};

/// The mounted volumes that hold a copy of the application: read-only volumes mounted for
/// the user (below one of `mediaRoots`, where the desktop mounts removable media and disk
/// images) with a bundle named `folderName` of the same bundle identifier at their top.
namespace InstallerVolumes {

/// From the text of a mountinfo table (/proc/self/mountinfo), in table order.
std::vector<InstallerVolume> find(std::string_view mountInfo,
                                  const std::vector<std::filesystem::path>& mediaRoots,
                                  const std::string& folderName, std::string_view identifier);

/// Where the desktop mounts volumes for `user`: /media/<user> and /run/media/<user>.
std::vector<std::filesystem::path> mediaRoots(const std::string& user);

/// Unmounts the volume through the disk manager (udisks) in a process of its own, without
/// waiting for it and without asking for a password; a failure is ignored.
void eject(const InstallerVolume& volume);

} // namespace InstallerVolumes

} // namespace larkvale
