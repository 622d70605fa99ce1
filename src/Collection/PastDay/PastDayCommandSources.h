#pragma once

#include "Collection/PastDay/CommandRunning.h"
#include "Collection/PastDay/PastDaySources.h"
#include "Platform/Calendar.h"
#include "Platform/Environment.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The past-day sources read through system commands, where a system has them: the
/// power-management log ("pmset -g log"), Spotlight's last-used dates of applications
/// ("mdfind") and the unified log's records of applications coming to the front ("log show").
class PastDayCommandSources final : public PastDaySources {
public:
    static constexpr std::string_view powerManagementCommand = "/usr/bin/pmset";
    static constexpr Seconds powerManagementTimeout{30};
    static constexpr std::string_view spotlightCommand = "/usr/bin/mdfind";
    static constexpr Seconds spotlightTimeout{15};
    static constexpr std::string_view unifiedLogCommand = "/usr/bin/log";
    static constexpr Seconds unifiedLogTimeout{90};
    /// The unified log is read only when this folder is readable.
    static constexpr std::string_view diagnosticsFolder = "/var/db/diagnostics";
    static constexpr std::string_view unifiedLogPredicate =
        "process == \"runningboardd\" AND eventMessage BEGINSWITH \"Acquiring assertion "
        "targeting [app<\" AND eventMessage CONTAINS \"RoleUserInteractiveFocal\"";

    /// `spotlightFolders` are searched in order, each only when it exists at the time of
    /// the search; `diagnostics` gates the unified log. The calendar's zone writes the
    /// unified log's dates.
    PastDayCommandSources(CommandRunning& runner, Calendar calendar,
                          std::vector<std::filesystem::path> spotlightFolders,
                          std::filesystem::path diagnostics = std::string(diagnosticsFolder));

    /// "/Applications", "/System/Applications" and the home folder's "Applications".
    static std::vector<std::filesystem::path>
    standardSpotlightFolders(const Environment& environment);

    std::vector<PowerLogEvent> powerEvents(const DateInterval& window) const override;
    std::vector<std::filesystem::path>
    recentlyUsedApplications(const DateInterval& window) const override;
    bool canReadFrontmostChanges() const override;
    std::optional<std::vector<FrontmostRow>>
    frontmostRows(const DateInterval& chunk) const override;

    /// "-onlyin" and each existing folder, then the query for application bundles last used
    /// inside the window (its ends in UTC, whole seconds). Without a folder, the query alone.
    std::vector<std::string> recentlyUsedApplicationsArguments(const DateInterval& window) const;
    /// "show", the chunk's ends as "yyyy-MM-dd HH:mm:ss-0800" in the calendar's zone, the
    /// newline-delimited JSON style and the predicate.
    std::vector<std::string> unifiedLogArguments(const DateInterval& chunk) const;

private:
    CommandRunning& runner_;
    Calendar calendar_;
    std::vector<std::filesystem::path> spotlightFolders_;
    std::filesystem::path diagnostics_;
};

} // namespace larkvale
