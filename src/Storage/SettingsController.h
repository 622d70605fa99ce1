#pragma once

#include "Core/AppSettings.h"
#include "Core/ContextMetric.h"
#include "Core/EventType.h"
#include "Core/SettingsStore.h"
#include "Platform/MainQueue.h"
#include "Platform/Published.h"
#include "Platform/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace larkvale {

/// The live settings: published on the main thread, changed through the operations below
/// with their rules, and saved through the store `saveDebounceInterval` after the last change,
/// so a burst of changes is one write. Confined to the main thread, except for the settings
/// provider, which any thread may call.
class SettingsController {
public:
    static constexpr Seconds saveDebounceInterval{0.3};

    /// Gives the current settings; the defaults once the controller is gone.
    using SettingsProvider = std::function<AppSettings()>;

    /// Loads the settings from `store` once; no save pending. Both must outlive the
    /// controller.
    SettingsController(SettingsStore& store, MainQueue& mainQueue);

    SettingsController(const SettingsController&) = delete;
    SettingsController& operator=(const SettingsController&) = delete;

    const Published<AppSettings>& settings() const { return settings_; }

    /// Stores and publishes `settings`; a value that differs from the current one (re)starts
    /// the save delay.
    void setSettings(AppSettings settings);

    /// A consistent copy of the current settings, from any thread; does not keep the
    /// controller alive.
    SettingsProvider settingsProvider() const;

    /// Writes a pending save at once; nothing when none is pending. Called at termination.
    void flush();

    /// Appends the trimmed term as typed, unless it is blank or already listed in any case.
    void addBlocklistTerm(std::string_view term);
    /// Removes every listed term equal to the trimmed term in any case.
    void removeBlocklistTerm(std::string_view term);
    /// Types that cannot be switched off are left alone, without a notification.
    void setEventTypeEnabled(EventType type, bool enabled);
    /// inputActivity is left alone, without a notification.
    void setContextMetricEnabled(ContextMetric metric, bool enabled);
    /// Clamped to 1...120.
    void setIdleMinutes(std::int64_t minutes);
    void markPastDayPreviewSeen();
    void dismissAccountUpsell(Date at);
    void optOutOfAccountUpsell();

private:
    // What the provider reads; shared so that a provider outliving the controller still
    // has a lock to take.
    struct Current {
        std::mutex lock;
        AppSettings settings;
    };

    template <class Change> void change(Change edit);
    void save();

    SettingsStore& store_;
    MainQueue& mainQueue_;
    std::shared_ptr<Current> current_;
    Publisher<AppSettings> settings_;
    // Destroyed first, so a save never fires into a controller being torn down.
    Timer pendingSave_;
};

} // namespace larkvale
