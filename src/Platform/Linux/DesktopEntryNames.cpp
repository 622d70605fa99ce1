#include "Platform/Linux/DesktopEntryNames.h"

#include "Platform/Text.h"

#include <algorithm>
#include <system_error>

namespace larkvale {

DesktopEntryNames::DesktopEntryNames(std::vector<std::filesystem::path> dataDirectories,
                                     std::vector<std::string> localeSuffixes)
    : dataDirectories_(std::move(dataDirectories)), localeSuffixes_(std::move(localeSuffixes)) {}

void DesktopEntryNames::loadEntriesIfChanged() {
    std::vector<std::filesystem::file_time_type> stamp;
    for (const auto& directory : dataDirectories_) {
        std::error_code error;
        stamp.push_back(std::filesystem::last_write_time(directory / "applications", error));
    }
    if (entriesLoaded_ && stamp == entriesStamp_) {
        return;
    }
    entries_ = DesktopEntry::applications(dataDirectories_, localeSuffixes_);
    entriesStamp_ = std::move(stamp);
    entriesLoaded_ = true;
    identities_.clear();
}

DesktopEntryNames::Identity DesktopEntryNames::identity(std::string_view instance,
                                                        std::string_view windowClass) {
    loadEntriesIfChanged();
    const auto key = std::make_tuple(std::string(instance), std::string(windowClass));
    if (const auto found = identities_.find(key); found != identities_.end()) {
        return found->second;
    }
    const DesktopEntry* match = nullptr;
    const auto isClass = [&](std::string_view value) {
        return !value.empty() && (value == windowClass || value == instance);
    };
    for (const auto& [id, entry] : entries_) {
        if (isClass(entry.startupWMClass)) {
            match = &entry;
            break;
        }
    }
    if (match == nullptr) {
        const std::string name = Text::lowercasedAscii(windowClass);
        const std::string lowerInstance = Text::lowercasedAscii(instance);
        for (const auto& [id, entry] : entries_) {
            const std::string lowerId = Text::lowercasedAscii(id);
            if ((!name.empty() && lowerId == name) ||
                (!lowerInstance.empty() && lowerId == lowerInstance)) {
                match = &entry;
                break;
            }
        }
    }
    if (match == nullptr && !instance.empty()) {
        // A window that names only its program (an application the accessibility bus tells
        // of, started from a terminal): the one entry that starts it. Several entries that
        // start one program ("flatpak", a shell) say nothing of which it is.
        for (const auto& [id, entry] : entries_) {
            if (entry.program == instance) {
                if (match != nullptr) {
                    match = nullptr;
                    break;
                }
                match = &entry;
            }
        }
    }
    Identity result;
    if (match != nullptr) {
        result.bundleIdentifier = match->id;
        if (!match->name.empty()) {
            result.localizedName = match->name;
        }
    } else if (!windowClass.empty()) {
        result.localizedName = std::string(windowClass);
    } else if (!instance.empty()) {
        result.localizedName = std::string(instance);
    }
    identities_.emplace(key, result);
    return result;
}

} // namespace larkvale
