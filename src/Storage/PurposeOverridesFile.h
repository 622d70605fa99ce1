#pragma once

#include "Core/PurposeOverrideStore.h"

#include <filesystem>

namespace larkvale {

/// "purpose-overrides.json": the user's own purpose rows, laid over the built-in table. The
/// user (or a tool of theirs) writes it; the system reads it on every load, nothing cached.
class PurposeOverridesFile final : public PurposeOverrideStore {
public:
    /// Creates the storage directory (failure ignored).
    explicit PurposeOverridesFile(const std::filesystem::path& directory);

    const std::filesystem::path& fileURL() const { return fileURL_; }

    /// The empty table when the file is missing or does not decode as a whole: a broken file
    /// behaves as if there were none, leaving the built-in table alone.
    PurposeTable load() override;

    /// One key a line, keys sorted, replaced atomically; a failed write keeps the file.
    void save(const PurposeTable& overrides) override;

private:
    std::filesystem::path fileURL_;
};

} // namespace larkvale
