#pragma once

#include "Core/PurposeOverrideStore.h"

#include <mutex>
#include <utility>

namespace larkvale {

/// Purpose overrides kept in memory.
class InMemoryPurposeOverrideStore final : public PurposeOverrideStore {
public:
    /// Nothing stored: load() gives the empty table.
    InMemoryPurposeOverrideStore() = default;
    explicit InMemoryPurposeOverrideStore(PurposeTable stored) : stored_(std::move(stored)) {}

    PurposeTable load() override {
        const std::lock_guard lock(mutex_);
        return stored_;
    }

    void save(const PurposeTable& overrides) override {
        const std::lock_guard lock(mutex_);
        stored_ = overrides;
    }

private:
    std::mutex mutex_;
    PurposeTable stored_;
};

} // namespace larkvale
