#pragma once

#include "Core/PurposeTable.h"

namespace larkvale {

/// Where the user's purpose overrides are kept (the system only reads them). Created once
/// and shared; operations are synchronous and never throw.
class PurposeOverrideStore {
public:
    virtual ~PurposeOverrideStore() = default;
    PurposeOverrideStore(const PurposeOverrideStore&) = delete;
    PurposeOverrideStore& operator=(const PurposeOverrideStore&) = delete;

    /// The stored overrides; the empty table when none are stored or they cannot be read.
    virtual PurposeTable load() = 0;
    /// Replaces the stored overrides. A failed write is lost without a report.
    virtual void save(const PurposeTable& overrides) = 0;

protected:
    PurposeOverrideStore() = default;
};

} // namespace larkvale
