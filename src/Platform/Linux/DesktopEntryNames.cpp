#include "Platform/Linux/DesktopEntryNames.h"

#include "Platform/Text.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <system_error>

namespace larkvale {

/// Tells when an "applications" folder, or the parent where a missing one would appear,
/// changed: look-ups between changes ask the file system nothing (a window switch looks
/// up its application).
class DesktopEntryNames::FolderWatch {
public:
    explicit FolderWatch(const std::vector<std::filesystem::path>& dataDirectories) {
        for (const auto& directory : dataDirectories) {
            folders_.push_back(directory / "applications");
        }
        QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &watcher_,
                         [this] { changed_ = true; });
    }

    /// Whether the folders may have changed since the last `rearm`.
    bool changed() const { return changed_; }

    /// Watches each folder, or its nearest existing parent while it is missing. Called
    /// before the folders are read, so a change made while reading is heard.
    void rearm() {
        changed_ = false;
        QStringList wanted;
        for (const auto& folder : folders_) {
            std::filesystem::path existing = folder;
            std::error_code error;
            while (!std::filesystem::is_directory(existing, error) &&
                   existing.has_relative_path()) {
                existing = existing.parent_path();
            }
            const QString path = QString::fromStdString(existing.string());
            if (!wanted.contains(path)) {
                wanted.append(path);
            }
        }
        QStringList stale;
        for (const QString& watched : watcher_.directories()) {
            if (!wanted.contains(watched)) {
                stale.append(watched);
            }
        }
        if (!stale.isEmpty()) {
            watcher_.removePaths(stale);
        }
        QStringList added;
        for (const QString& path : wanted) {
            if (!watcher_.directories().contains(path)) {
                added.append(path);
            }
        }
        // A folder that cannot be watched is asked again at every look-up.
        if (!added.isEmpty() && !watcher_.addPaths(added).isEmpty()) {
            changed_ = true;
        }
    }

private:
    std::vector<std::filesystem::path> folders_;
    QFileSystemWatcher watcher_;
    bool changed_ = true;
};

DesktopEntryNames::DesktopEntryNames(std::vector<std::filesystem::path> dataDirectories,
                                     std::vector<std::string> localeSuffixes)
    : dataDirectories_(std::move(dataDirectories)), localeSuffixes_(std::move(localeSuffixes)) {
    // Only a thread with Qt's event loop hears the folders change.
    if (QCoreApplication::instance() != nullptr &&
        QAbstractEventDispatcher::instance(QThread::currentThread()) != nullptr) {
        watch_ = std::make_unique<FolderWatch>(dataDirectories_);
    }
}

DesktopEntryNames::~DesktopEntryNames() = default;

void DesktopEntryNames::loadEntriesIfChanged() {
    if (watch_) {
        if (entriesLoaded_ && !watch_->changed()) {
            return;
        }
        watch_->rearm();
    }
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
