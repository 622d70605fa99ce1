#pragma once

#include "Core/ErrorReporter.h"
#include "Core/SettingsStore.h"

#include <filesystem>

namespace larkvale {

/// "settings.json": the user's settings as one JSON object, one key a line with the keys
/// sorted, replaced whole and atomically on every save.
class SettingsFile final : public SettingsStore {
public:
    /// Creates the storage directory (failure ignored). `reporter` hears of a file that
    /// exists but cannot be read as it was written.
    SettingsFile(const std::filesystem::path& directory, ErrorReporter& reporter);

    const std::filesystem::path& fileURL() const { return fileURL_; }

    /// The defaults when the file is missing or is no JSON object. Keys missing from the
    /// file take their defaults, and so does a key whose value cannot be read; both a file
    /// that cannot be read at all and such keys are reported, since the next save replaces
    /// what they held.
    AppSettings load() override;

    /// A failed write keeps the previous file; the next change saves again.
    void save(const AppSettings& settings) override;

private:
    std::filesystem::path fileURL_;
    ErrorReporter& reporter_;
};

} // namespace larkvale
