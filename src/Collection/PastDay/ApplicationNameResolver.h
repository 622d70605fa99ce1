#pragma once

#include "Collection/PastDay/ApplicationWorkspace.h"
#include "Core/PastDayApp.h"

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace larkvale {

/// Names the applications of one past-day read. An identifier is named once and keeps that
/// name for the rest of the read.
class ApplicationNameResolver {
public:
    /// Records each running application's name under its identifier; the first running
    /// instance of an identifier wins.
    ApplicationNameResolver(std::span<const WorkspaceApplication> runningApplications,
                            const ApplicationWorkspace& workspace);

    /// The first rule that gives a name: one already given in this read, the running
    /// application's, the installed one's, the identifier's last non-empty dotted part,
    /// the identifier itself.
    PastDayApp app(const std::string& bundleIdentifier,
                   const std::optional<std::filesystem::path>& bundleURL);

    /// The display name of the installed application at `bundleURL`, or where the workspace
    /// finds the identifier, without a trailing ".app"; none when empty or not found.
    static std::optional<std::string>
    installedName(const ApplicationWorkspace& workspace,
                  const std::optional<std::filesystem::path>& bundleURL,
                  std::string_view bundleIdentifier);

    const std::map<std::string, std::string, std::less<>>& runningNames() const {
        return runningNames_;
    }

private:
    const ApplicationWorkspace& workspace_;
    std::map<std::string, std::string, std::less<>> runningNames_;
    std::map<std::string, PastDayApp, std::less<>> resolved_;
};

} // namespace larkvale
