#pragma once

#include "Core/AppSettings.h"

namespace larkvale {

/// Where the user's settings are kept. Created once and shared; operations are synchronous
/// and never throw.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The stored settings; the defaults when none are stored or they cannot be read.
    virtual AppSettings load() = 0;
    /// Replaces the stored settings. A failed write is lost without a report.
    virtual void save(const AppSettings& settings) = 0;

protected:
    SettingsStore() = default;
};

} // namespace larkvale
