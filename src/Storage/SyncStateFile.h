#pragma once

#include "Platform/Files.h"
#include "Storage/SyncState.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace larkvale {

/// "sync-state.json": both logs' upload cursors and rewrite generations, and the single
/// owner of every change to that file. One instance per storage directory, shared by the two
/// log files. A log file takes this file's lock only while it holds its own lock, never the
/// other way round.
class SyncStateFile {
public:
    /// What an update did.
    struct Update {
        /// The state after the change.
        SyncState state;
        /// False when the change could not be saved: the file still holds the state before
        /// it. True when it was saved or there was nothing to save.
        bool stored = true;
        /// Why it could not be saved.
        std::string failure;
    };

    /// Creates nothing on disk.
    explicit SyncStateFile(const std::filesystem::path& directory);
    /// Saves what is still staged.
    ~SyncStateFile();
    SyncStateFile(const SyncStateFile&) = delete;
    SyncStateFile& operator=(const SyncStateFile&) = delete;

    const std::filesystem::path& fileURL() const { return fileURL_; }

    /// The stored state, with what is staged; all zeros when the file is missing or invalid.
    SyncState load() const;

    /// Replaces the file atomically with `state`; false when that failed, leaving the file as
    /// it was.
    bool save(const SyncState& state);

    /// Loads, applies `change` (which edits the state and answers whether it changed
    /// anything), saves when it did, all under one lock, so that the two logs' changes to
    /// their halves never overwrite each other. `durability` says whether the save waits for
    /// the disk.
    Update update(const std::function<bool(SyncState&)>& change,
                  Files::Durability durability = Files::Durability::synced);

    /// Applies `change` in memory only: every load and update sees it at once, and the file
    /// gets it with the next save (`saveStaged`, or any update that saves). For a change made
    /// under a log's lock whose save must not hold that lock up.
    void stage(const std::function<void(SyncState&)>& change);

    /// Saves what is staged, without waiting for the disk; true when nothing is left staged.
    /// On failure it stays staged and goes with the next save.
    bool saveStaged();

private:
    SyncState loadLocked() const;
    // Why the save failed, or nothing when it succeeded.
    std::optional<std::string> saveLocked(const SyncState& state, Files::Durability durability);

    SyncState currentLocked() const;

    std::filesystem::path fileURL_;
    mutable std::mutex lock_;
    // What the file is to hold once saved; none when the file holds everything.
    std::optional<SyncState> staged_;
};

} // namespace larkvale
