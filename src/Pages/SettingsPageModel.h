#pragma once

#include "Collection/AccessibilityStatus.h"
#include "Components/Binding.h"
#include "Core/ContextMetric.h"
#include "Core/ErrorReporter.h"
#include "Core/EventStore.h"
#include "Core/EventType.h"
#include "Core/SessionMinuteStore.h"
#include "Pages/LogRewrites.h"
#include "Pages/Subscriptions.h"
#include "Pages/Support/DerivationCoordinator.h"
#include "Platform/BackgroundTasks.h"
#include "Platform/Calendar.h"
#include "Platform/Clock.h"
#include "Platform/DesktopActions.h"
#include "Platform/MainQueue.h"
#include "Platform/Published.h"
#include "Platform/Signal.h"
#include "Storage/DerivedDayStore.h"
#include "Storage/SettingsController.h"
#include "Storage/StorageLayout.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The Settings page: the user's settings as bindings for its switches and its idle row,
/// whether focus capture may read windows, the blocklist, and the page's actions (block and
/// purge a term, save today's raw rows, show the data folder, open the desktop's
/// accessibility settings, quit). Main thread only; made once and kept.
class SettingsPageModel {
public:
    /// The stores and services the page works on; all must outlive the model.
    struct Stores {
        SettingsController& settings;
        StorageLayout layout;
        EventStore& eventStore;
        SessionMinuteStore& minuteStore;
        DerivedDayStore& derivedStore;
        DerivationCoordinator& coordinator;
        /// Cuts the exported day.
        Calendar calendar;
    };

    /// Where the page's work runs and the desktop it acts on; all must outlive the model.
    struct Services {
        MainQueue& mainQueue;
        BackgroundTasks& backgroundTasks;
        const Clock& clock;
        ErrorReporter& errorReporter;
        AccessibilityStatus& accessibility;
        SaveDialog& saveDialog;
        FolderRevealer& folderRevealer;
        SystemSettingsOpener& systemSettings;
        ApplicationLifecycle& application;
        std::string appVersion;
        /// Where the end of each purge is announced to the other pages.
        LogRewrites* logRewrites = nullptr;
    };

    static constexpr std::string_view accessibilityExplanation =
        "Adds window titles, sites, documents and the focused element to your timeline. The "
        "desktop calls this \u201Cassistive technologies\u201D; Larkvale only reads the focused "
        "app's window, never what you type or what's on screen.";
    static constexpr std::string_view needsAccessibilityText = "Needs Accessibility";
    static constexpr std::string_view needsAccessibilityLinkTitle = "Turn on in Permissions";
    static constexpr std::string_view noSystemSettingsText =
        "Couldn't open the accessibility settings: no settings app was found for this desktop.";
    // The purge rewrites the files on this computer; rows uploaded before stay on the server.
    static constexpr std::string_view blocklistFooter =
        "Anything matching these terms is no longer recorded, and is purged from the data on "
        "this computer. Data already synced to your account is not removed. Case insensitive, "
        "sub-string match.";
    static constexpr std::string_view idleThresholdFooter =
        "Minutes without input before time counts as idle. Idle is derived from the session "
        "minutes when the day is computed, so changing this also recomputes today.";
    static constexpr std::string_view exportContext = "download today's data";

    /// Follows the settings and the application's activation from here on.
    static std::shared_ptr<SettingsPageModel> create(Stores stores, Services services);

    SettingsPageModel(const SettingsPageModel&) = delete;
    SettingsPageModel& operator=(const SettingsPageModel&) = delete;

    /// The types that are always recorded first, then the others, each in declared order.
    static const std::vector<EventType>& eventTypes();
    /// inputActivity first, then the other metrics in declared order.
    static const std::vector<ContextMetric>& contextMetrics();

    /// Emitted (on a later turn) after every change of the settings.
    const Signal<>& changed() const { return changed_; }
    const Published<bool>& isAccessibilityTrusted() const { return isAccessibilityTrusted_; }
    /// What went wrong with the last export, for the page to show; none once one succeeds
    /// or another starts.
    const Published<std::optional<std::string>>& exportFailure() const { return exportFailure_; }
    /// Why the desktop's accessibility settings did not open, for the page to show; none once
    /// they open or the permission is asked for.
    const Published<std::optional<std::string>>& systemSettingsFailure() const {
        return systemSettingsFailure_;
    }

    /// An entry that needs window reading without the permission reads off and ignores
    /// writes, leaving the stored setting as it is.
    Binding<bool> isEnabled(EventType type) const;
    Binding<bool> isEnabled(ContextMetric metric) const;
    bool isUnavailable(EventType type) const;
    bool isUnavailable(ContextMetric metric) const;

    /// Reads a stored value outside 1...120 as the default; writes are clamped.
    Binding<std::int64_t> idleMinutes() const;

    /// Most recently added first; of terms equal but for case, the latest spelling.
    std::vector<std::string> blocklistTerms() const;

    /// Lists the term, then purges both logs of it in the background (also when it was
    /// listed already) and afterwards has today loaded again.
    void addBlocklistTerm(std::string_view term);
    /// Only unlists the term: what was purged stays purged.
    void removeBlocklistTerm(std::string_view term);

    /// Asks where to save "larkvale-<day>.jsonl" and writes that day's rows there: the day
    /// is the one current when the dialog opens, for the name and the rows alike.
    void downloadTodayData();
    void showDataFolder();
    /// Asks for the permission when it is not held; when it is, opens the desktop's
    /// accessibility settings, where it is switched off again.
    void openSystemSettings();
    void recheckAccessibility();
    /// "Version " and the application's version.
    std::string versionLine() const;
    void quit();

    /// "larkvale-YYYY-MM-DD.jsonl" for the day of `date` in `calendar`.
    static std::string exportFileName(Date date, const Calendar& calendar);

private:
    struct Token {};

public:
    SettingsPageModel(Token, Stores stores, Services services);

private:
    template <class Entry> Binding<bool> switchBinding(Entry entry) const;
    void exportDay(Date day, const std::filesystem::path& destination);

    Stores stores_;
    Services services_;
    std::weak_ptr<SettingsPageModel> self_;
    Emitter<> changed_;
    Publisher<bool> isAccessibilityTrusted_;
    Publisher<std::optional<std::string>> exportFailure_;
    Publisher<std::optional<std::string>> systemSettingsFailure_;
    Subscriptions subscriptions_;
};

} // namespace larkvale
