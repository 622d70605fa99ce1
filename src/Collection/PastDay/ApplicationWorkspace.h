#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// An application running when the workspace was asked.
struct WorkspaceApplication {
    std::optional<std::string> bundleIdentifier{};
    std::optional<std::string> localizedName{};
    /// Where its bundle (or desktop entry) is, when known.
    std::optional<std::filesystem::path> bundleURL{};
    /// An ordinary application the user switches to; accessory and background ones are not.
    bool isRegular = true;

    bool operator==(const WorkspaceApplication&) const = default;
};

/// What the desktop tells about installed and running applications, for naming them.
/// On Linux an application's identifier is its desktop entry's id and its location that
/// entry's file. Safe to use from several threads at once.
class ApplicationWorkspace {
public:
    virtual ~ApplicationWorkspace() = default;

    /// In the workspace's order.
    virtual std::vector<WorkspaceApplication> runningApplications() const = 0;
    /// The identifier of the application at a location; none when it is no application.
    virtual std::optional<std::string>
    bundleIdentifier(const std::filesystem::path& bundleURL) const = 0;
    /// Where the application with this identifier is installed.
    virtual std::optional<std::filesystem::path>
    urlForApplication(std::string_view bundleIdentifier) const = 0;
    /// The name the desktop shows for the file at a location (for a bundle possibly with its
    /// ".app"); none when it cannot tell.
    virtual std::optional<std::string> displayName(const std::filesystem::path& location) const = 0;
};

} // namespace larkvale
