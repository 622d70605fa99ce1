#pragma once

#include <filesystem>
#include <utility>

namespace larkvale {

/// The storage directory and the name of every file in it. The only place that knows the
/// names; building one touches nothing on disk.
struct StorageLayout {
    std::filesystem::path directory;

    explicit StorageLayout(std::filesystem::path storageDirectory)
        : directory(std::move(storageDirectory)) {}

    std::filesystem::path eventsURL() const { return directory / "events.jsonl"; }
    std::filesystem::path minutesURL() const { return directory / "minutes.jsonl"; }
    /// Where each log leaves time order (its clock steps): rebuilt from the log when missing.
    std::filesystem::path eventsOrderURL() const { return directory / "events-order.json"; }
    std::filesystem::path minutesOrderURL() const { return directory / "minutes-order.json"; }
    std::filesystem::path derivedDirectory() const { return directory / "derived"; }
    std::filesystem::path settingsURL() const { return directory / "settings.json"; }
    std::filesystem::path purposeOverridesURL() const {
        return directory / "purpose-overrides.json";
    }
    std::filesystem::path deviceIdentifierURL() const { return directory / "device-identifier"; }
    std::filesystem::path syncStateURL() const { return directory / "sync-state.json"; }
    std::filesystem::path tokenURL() const { return directory / "access-token"; }

    bool operator==(const StorageLayout&) const = default;
};

} // namespace larkvale
