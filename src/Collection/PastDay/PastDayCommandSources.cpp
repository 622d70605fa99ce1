#include "Collection/PastDay/PastDayCommandSources.h"

#include "Collection/PastDay/FrontmostLogParser.h"
#include "Collection/PastDay/LogTimestamp.h"
#include "Collection/PastDay/PowerLogParser.h"
#include "Platform/Iso8601.h"
#include "Platform/Text.h"

#include <system_error>
#include <unistd.h>
#include <utility>

namespace larkvale {

PastDayCommandSources::PastDayCommandSources(CommandRunning& runner, Calendar calendar,
                                             std::vector<std::filesystem::path> spotlightFolders,
                                             std::filesystem::path diagnostics)
    : runner_(runner), calendar_(std::move(calendar)),
      spotlightFolders_(std::move(spotlightFolders)), diagnostics_(std::move(diagnostics)) {}

std::vector<std::filesystem::path>
PastDayCommandSources::standardSpotlightFolders(const Environment& environment) {
    std::vector<std::filesystem::path> folders{"/Applications", "/System/Applications"};
    if (const auto home = environment.find("HOME");
        home != environment.end() && home->second.starts_with('/')) {
        folders.push_back(std::filesystem::path(home->second) / "Applications");
    }
    return folders;
}

std::vector<PowerLogEvent> PastDayCommandSources::powerEvents(const DateInterval&) const {
    const auto log = runner_.standardOutput(std::string(powerManagementCommand), {"-g", "log"},
                                            powerManagementTimeout);
    return PowerLogParser::events(log.value_or(""));
}

std::vector<std::filesystem::path>
PastDayCommandSources::recentlyUsedApplications(const DateInterval& window) const {
    const auto found = runner_.standardOutput(
        std::string(spotlightCommand), recentlyUsedApplicationsArguments(window), spotlightTimeout);
    // The lines point into this text, which must outlive the loop.
    const std::string paths = found.value_or("");
    std::vector<std::filesystem::path> locations;
    for (const std::string_view line : Text::nonEmptyLines(paths)) {
        locations.emplace_back(line);
    }
    return locations;
}

bool PastDayCommandSources::canReadFrontmostChanges() const {
    return ::access(diagnostics_.c_str(), R_OK) == 0;
}

std::optional<std::vector<FrontmostRow>>
PastDayCommandSources::frontmostRows(const DateInterval& chunk) const {
    const auto log = runner_.standardOutput(std::string(unifiedLogCommand),
                                            unifiedLogArguments(chunk), unifiedLogTimeout);
    if (!log) {
        return std::nullopt;
    }
    return FrontmostLogParser::rows(*log);
}

std::vector<std::string>
PastDayCommandSources::recentlyUsedApplicationsArguments(const DateInterval& window) const {
    const std::string query =
        "kMDItemContentType == \"com.apple.application-bundle\"" +
        std::string(" && kMDItemLastUsedDate >= $time.iso(") + Iso8601::format(window.start) + ")" +
        " && kMDItemLastUsedDate <= $time.iso(" + Iso8601::format(window.end) + ")";
    std::vector<std::string> arguments;
    for (const std::filesystem::path& folder : spotlightFolders_) {
        std::error_code error;
        if (std::filesystem::exists(folder, error)) {
            arguments.insert(arguments.end(), {"-onlyin", folder.string()});
        }
    }
    arguments.push_back(query);
    return arguments;
}

std::vector<std::string>
PastDayCommandSources::unifiedLogArguments(const DateInterval& chunk) const {
    return {"show",
            "--start",
            LogTimestamp::format(chunk.start, calendar_),
            "--end",
            LogTimestamp::format(chunk.end, calendar_),
            "--style",
            "ndjson",
            "--predicate",
            std::string(unifiedLogPredicate)};
}

} // namespace larkvale
