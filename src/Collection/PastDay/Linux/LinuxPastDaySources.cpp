#include "Collection/PastDay/Linux/LinuxPastDaySources.h"

#include "Collection/PastDay/Linux/RecentlyUsedFile.h"
#include "Platform/Files.h"

#include <map>
#include <set>
#include <utility>

namespace larkvale {

namespace {

using Entries = std::map<std::string, DesktopEntry, std::less<>>;

// Keys that name one entry only; a key two entries share names neither.
class UniqueKeys {
public:
    void add(const std::string& key, const DesktopEntry& entry) {
        if (key.empty() || shared_.contains(key)) {
            return;
        }
        if (const auto [known, added] = entries_.emplace(key, &entry);
            !added && known->second != &entry) {
            entries_.erase(known);
            shared_.insert(key);
        }
    }
    const DesktopEntry* find(const std::string& key) const {
        const auto found = entries_.find(key);
        return found == entries_.end() ? nullptr : found->second;
    }

private:
    std::map<std::string, const DesktopEntry*, std::less<>> entries_;
    std::set<std::string, std::less<>> shared_;
};

} // namespace

LinuxPastDaySources::LinuxPastDaySources(CommandRunning& runner,
                                         const DesktopApplicationWorkspace& desktop,
                                         std::filesystem::path recentlyUsedFile,
                                         std::vector<std::filesystem::path> journalLocations)
    : runner_(runner), desktop_(desktop), recentlyUsedFile_(std::move(recentlyUsedFile)),
      journalLocations_(std::move(journalLocations)) {}

std::vector<PowerLogEvent> LinuxPastDaySources::powerEvents(const DateInterval& window) const {
    // Without the system journal, journalctl succeeds with the user's own entries only,
    // which would read as a machine that never slept.
    if (!SystemJournal::isReadable(journalLocations_)) {
        return {};
    }
    const auto output =
        runner_.standardOutput(std::string(SystemJournal::command),
                               SystemJournal::arguments(window), SystemJournal::timeout);
    if (!output) {
        return {};
    }
    return SystemJournal::powerEvents(*output, window);
}

std::vector<std::filesystem::path>
LinuxPastDaySources::recentlyUsedApplications(const DateInterval& window) const {
    const std::optional<std::string> list = Files::readAll(recentlyUsedFile_);
    if (!list) {
        return {};
    }
    const Entries entries = desktop_.applications();
    UniqueKeys programs;
    UniqueKeys names;
    for (const auto& [id, entry] : entries) {
        programs.add(entry.program, entry);
        names.add(entry.untranslatedName, entry);
        names.add(entry.name, entry);
    }
    std::vector<std::filesystem::path> locations;
    std::set<std::string, std::less<>> listed;
    for (const RecentApplicationUse& use : RecentlyUsedFile::applicationUses(*list)) {
        if (use.modified < window.start || use.modified > window.end) {
            continue;
        }
        const auto byId = entries.find(use.name);
        const DesktopEntry* entry =
            byId != entries.end() ? &byId->second : programs.find(use.program);
        entry = entry ? entry : names.find(use.name);
        if (entry && listed.insert(entry->id).second) {
            locations.push_back(entry->location);
        }
    }
    return locations;
}

} // namespace larkvale
