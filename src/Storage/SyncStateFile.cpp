#include "Storage/SyncStateFile.h"

#include "Core/JSONCoding.h"
#include "Platform/Files.h"
#include "Storage/StorageLayout.h"

namespace larkvale {

SyncStateFile::SyncStateFile(const std::filesystem::path& directory)
    : fileURL_(StorageLayout(directory).syncStateURL()) {}

SyncStateFile::~SyncStateFile() {
    try {
        saveStaged();
    } catch (...) {
        // Lost, it only makes the upload start again at the beginning of a rewritten log.
    }
}

SyncState SyncStateFile::load() const {
    const std::lock_guard guard(lock_);
    return currentLocked();
}

bool SyncStateFile::save(const SyncState& state) {
    const std::lock_guard guard(lock_);
    const bool saved = !saveLocked(state, Files::Durability::synced);
    if (saved) {
        staged_.reset();
    }
    return saved;
}

SyncStateFile::Update SyncStateFile::update(const std::function<bool(SyncState&)>& change,
                                            Files::Durability durability) {
    const std::lock_guard guard(lock_);
    Update result{currentLocked(), true, {}};
    if (change(result.state)) {
        if (auto failure = saveLocked(result.state, durability)) {
            result.stored = false;
            result.failure = std::move(*failure);
        } else {
            staged_.reset(); // saved along with the change
        }
    }
    return result;
}

void SyncStateFile::stage(const std::function<void(SyncState&)>& change) {
    const std::lock_guard guard(lock_);
    SyncState state = currentLocked();
    change(state);
    staged_ = std::move(state);
}

bool SyncStateFile::saveStaged() {
    const std::lock_guard guard(lock_);
    if (!staged_) {
        return true;
    }
    if (saveLocked(*staged_, Files::Durability::unsynced)) {
        return false;
    }
    staged_.reset();
    return true;
}

SyncState SyncStateFile::currentLocked() const {
    return staged_ ? *staged_ : loadLocked();
}

SyncState SyncStateFile::loadLocked() const {
    const auto contents = Files::readAll(fileURL_);
    if (!contents) {
        return {};
    }
    try {
        return JSONCoding::decode<SyncState>(*contents);
    } catch (const Json::DecodingError&) {
        // Unreadable counts as nothing uploaded: the next upload starts from the beginning.
        return {};
    }
}

std::optional<std::string> SyncStateFile::saveLocked(const SyncState& state,
                                                     Files::Durability durability) {
    try {
        Files::writeAtomically(fileURL_, JSONCoding::encode(state), 0644, durability);
        return std::nullopt;
    } catch (const std::runtime_error& error) {
        // A failed write (or no randomness for the temporary name) keeps the old file.
        return error.what();
    }
}

} // namespace larkvale
