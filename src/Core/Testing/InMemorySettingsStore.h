#pragma once

#include "Core/SettingsStore.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>

namespace larkvale {

/// Settings kept in memory; counts its saves so tests can see when a save happened.
class InMemorySettingsStore final : public SettingsStore {
public:
    /// Nothing stored: load() gives the defaults.
    InMemorySettingsStore() = default;
    explicit InMemorySettingsStore(AppSettings stored) : stored_(std::move(stored)) {}

    AppSettings load() override {
        const std::lock_guard lock(mutex_);
        return stored_.value_or(AppSettings());
    }

    void save(const AppSettings& settings) override {
        const std::lock_guard lock(mutex_);
        stored_ = settings;
        ++saveCount_;
    }

    /// What the last save stored (or the initial settings); nothing before any.
    std::optional<AppSettings> stored() const {
        const std::lock_guard lock(mutex_);
        return stored_;
    }

    std::size_t saveCount() const {
        const std::lock_guard lock(mutex_);
        return saveCount_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<AppSettings> stored_;
    std::size_t saveCount_ = 0;
};

} // namespace larkvale
