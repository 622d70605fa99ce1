#include "Storage/SyncStateFile.h"

#include "Core/JSONCoding.h"
#include "Platform/Files.h"
#include "Storage/StorageLayout.h"

namespace larkvale {

SyncStateFile::SyncStateFile(const std::filesystem::path& directory)
    : fileURL_(StorageLayout(directory).syncStateURL()) {}

SyncState SyncStateFile::load() const {
    const std::lock_guard guard(lock_);
    return loadLocked();
}

bool SyncStateFile::save(const SyncState& state) {
    const std::lock_guard guard(lock_);
    return !saveLocked(state, Files::Durability::synced);
}

SyncStateFile::Update SyncStateFile::update(const std::function<bool(SyncState&)>& change,
                                            Files::Durability durability) {
    const std::lock_guard guard(lock_);
    Update result{loadLocked(), true, {}};
    if (change(result.state)) {
        if (auto failure = saveLocked(result.state, durability)) {
            result.stored = false;
            result.failure = std::move(*failure);
        }
    }
    return result;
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
