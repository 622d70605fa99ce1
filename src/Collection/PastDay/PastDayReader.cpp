#include "Collection/PastDay/PastDayReader.h"

#include "Collection/PastDay/ApplicationNameResolver.h"
#include "Collection/PastDay/FrontmostLogParser.h"
#include "Collection/PastDay/PowerLogParser.h"
#include "Platform/Text.h"

#include <algorithm>
#include <future>
#include <unordered_map>
#include <utility>

namespace larkvale {

PastDayReader::PastDayReader(const PastDaySources& sources, const ApplicationWorkspace& workspace,
                             OwnApplication ownApplication)
    : sources_(sources), workspace_(workspace), ownApplication_(std::move(ownApplication)) {}

PastDayHistory PastDayReader::readSystemHistory(const DateInterval& window) const {
    auto power = std::async(std::launch::async, [&] { return sources_.powerEvents(window); });
    auto used =
        std::async(std::launch::async, [&] { return sources_.recentlyUsedApplications(window); });
    const std::vector<PowerLogEvent> events = power.get();
    PastDayHistory history{window};
    history.displayOnIntervals = PowerLogParser::displayOnIntervals(events, window);
    history.videoPlaybacks = PowerLogParser::videoPlaybacks(events, window);
    history.openedApps = openedApps(used.get());
    return history;
}

std::optional<std::vector<FrontmostChange>>
PastDayReader::readFrontmostChanges(const DateInterval& window) const {
    if (!canReadFrontmostChanges()) {
        return std::nullopt;
    }
    std::vector<std::future<std::optional<std::vector<FrontmostRow>>>> parts;
    for (const DateInterval& chunk : chunks(window, unifiedLogChunkCount)) {
        parts.push_back(std::async(std::launch::async,
                                   [this, chunk] { return sources_.frontmostRows(chunk); }));
    }
    // Joined in window order, so rows of one instant keep one order from run to run.
    std::vector<FrontmostRow> rows;
    bool complete = true;
    for (auto& part : parts) {
        auto partRows = part.get();
        complete = complete && partRows.has_value();
        if (partRows) {
            rows.insert(rows.end(), partRows->begin(), partRows->end());
        }
    }
    if (!complete) {
        return std::nullopt;
    }
    // The system's own rows go before the fold, so that a visit to it between two rows of one
    // application leaves a single row of that application.
    std::erase_if(rows, [&](const FrontmostRow& row) {
        return row.date < window.start || row.date > window.end ||
               ownApplication_.isOwn(row.bundleIdentifier);
    });
    std::ranges::stable_sort(rows, {}, &FrontmostRow::date);
    ApplicationNameResolver resolver(workspace_.runningApplications(), workspace_);
    std::vector<FrontmostChange> changes;
    for (const FrontmostRow& row : FrontmostLogParser::collapsingRepeats(rows)) {
        changes.push_back({row.date, resolver.app(row.bundleIdentifier, std::nullopt)});
    }
    return changes;
}

std::vector<PastDayApp> PastDayReader::openedApps(
    const std::vector<std::filesystem::path>& recentlyUsedApplicationURLs) const {
    const std::vector<WorkspaceApplication> running = workspace_.runningApplications();
    ApplicationNameResolver resolver(running, workspace_);
    // One per identifier, in the order first seen.
    std::vector<PastDayApp> apps;
    std::unordered_map<std::string, std::size_t> positions;
    const auto put = [&](const std::string& bundleIdentifier,
                         const std::optional<std::filesystem::path>& bundleURL) {
        PastDayApp app = resolver.app(bundleIdentifier, bundleURL);
        if (const auto known = positions.find(bundleIdentifier); known != positions.end()) {
            apps[known->second] = std::move(app);
        } else {
            positions.emplace(bundleIdentifier, apps.size());
            apps.push_back(std::move(app));
        }
    };
    for (const std::filesystem::path& location : recentlyUsedApplicationURLs) {
        if (const auto bundleIdentifier = workspace_.bundleIdentifier(location)) {
            put(*bundleIdentifier, location);
        }
    }
    for (const WorkspaceApplication& application : running) {
        if (application.isRegular && application.bundleIdentifier) {
            put(*application.bundleIdentifier, application.bundleURL);
        }
    }
    std::erase_if(
        apps, [&](const PastDayApp& app) { return ownApplication_.isOwn(app.bundleIdentifier); });
    std::ranges::stable_sort(apps, [](const PastDayApp& a, const PastDayApp& b) {
        return Text::localizedCaseInsensitiveCompare(a.name, b.name) < 0;
    });
    return apps;
}

std::vector<DateInterval> PastDayReader::chunks(const DateInterval& window, int count) {
    std::vector<DateInterval> parts;
    if (count <= 0) {
        return parts;
    }
    const Date::duration part = (window.end - window.start) / count;
    for (int i = 0; i < count; ++i) {
        parts.push_back(
            {window.start + part * i, i == count - 1 ? window.end : window.start + part * (i + 1)});
    }
    return parts;
}

} // namespace larkvale
