#include "Pages/SettingsPageModel.h"

#include "Core/RawValue.h"
#include "Pages/WeakModel.h"
#include "Platform/Text.h"
#include "Storage/BlocklistPurge.h"
#include "Storage/DayFileName.h"
#include "Storage/TodayExport.h"

#include <exception>
#include <set>
#include <utility>

namespace larkvale {

namespace {

// The entries that cannot be switched off first, then the rest, each group in declared order.
template <class Entry> std::vector<Entry> lockedFirst() {
    std::vector<Entry> ordered;
    for (const Entry entry : allCases<Entry>()) {
        if (!canBeDisabled(entry)) {
            ordered.push_back(entry);
        }
    }
    for (const Entry entry : allCases<Entry>()) {
        if (canBeDisabled(entry)) {
            ordered.push_back(entry);
        }
    }
    return ordered;
}

void setEnabled(SettingsController& settings, EventType type, bool enabled) {
    settings.setEventTypeEnabled(type, enabled);
}

void setEnabled(SettingsController& settings, ContextMetric metric, bool enabled) {
    settings.setContextMetricEnabled(metric, enabled);
}

// The purge reports its own failures; anything escaping it is unexpected.
void reportFailure(ErrorReporter& reporter, const std::exception_ptr& failure,
                   std::string_view context) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        reporter.report(error, context);
    } catch (...) {
        reporter.report("unknown exception", std::nullopt, context);
    }
}

constexpr std::string_view purgeContext = "purge a blocked term";

} // namespace

std::shared_ptr<SettingsPageModel> SettingsPageModel::create(Stores stores, Services services) {
    auto model =
        std::make_shared<SettingsPageModel>(Token{}, std::move(stores), std::move(services));
    model->self_ = model;
    model->subscriptions_.forward(
        model, [](SettingsPageModel& target) { target.changed_.emit(); },
        model->stores_.settings.settings());
    model->subscriptions_.follow(model->services_.application.didBecomeActive(), model,
                                 [](SettingsPageModel& target) { target.recheckAccessibility(); });
    // Switched on or off in the desktop's settings, or on the user's yes to our question.
    model->subscriptions_.follow(model->services_.accessibility.changed(), model,
                                 [](SettingsPageModel& target) { target.recheckAccessibility(); });
    return model;
}

SettingsPageModel::SettingsPageModel(Token, Stores stores, Services services)
    : stores_(std::move(stores)), services_(std::move(services)),
      isAccessibilityTrusted_(services_.accessibility.isTrusted()),
      subscriptions_(services_.mainQueue) {}

const std::vector<EventType>& SettingsPageModel::eventTypes() {
    static const std::vector<EventType> ordered = lockedFirst<EventType>();
    return ordered;
}

const std::vector<ContextMetric>& SettingsPageModel::contextMetrics() {
    static const std::vector<ContextMetric> ordered = lockedFirst<ContextMetric>();
    return ordered;
}

// Unavailability is asked at each read and write, so a switch made before the permission
// was granted follows it afterwards.
template <class Entry> Binding<bool> SettingsPageModel::switchBinding(Entry entry) const {
    return WeakModel<SettingsPageModel>(self_.lock())
        .binding(
            false,
            [entry](const SettingsPageModel& model) {
                return !model.isUnavailable(entry) &&
                       model.stores_.settings.settings().value().isEnabled(entry);
            },
            [entry](SettingsPageModel& model, const bool& enabled) {
                if (!model.isUnavailable(entry)) {
                    setEnabled(model.stores_.settings, entry, enabled);
                }
            });
}

Binding<bool> SettingsPageModel::isEnabled(EventType type) const {
    return switchBinding(type);
}

Binding<bool> SettingsPageModel::isEnabled(ContextMetric metric) const {
    return switchBinding(metric);
}

bool SettingsPageModel::isUnavailable(EventType type) const {
    return requiresAccessibility(type) && !isAccessibilityTrusted_.value();
}

bool SettingsPageModel::isUnavailable(ContextMetric metric) const {
    return requiresAccessibility(metric) && !isAccessibilityTrusted_.value();
}

Binding<std::int64_t> SettingsPageModel::idleMinutes() const {
    return WeakModel<SettingsPageModel>(self_.lock())
        .binding(
            AppSettings::defaultIdleMinutes,
            [](const SettingsPageModel& model) {
                return model.stores_.settings.settings().value().validIdleMinutes();
            },
            [](SettingsPageModel& model, const std::int64_t& minutes) {
                model.stores_.settings.setIdleMinutes(minutes);
            });
}

std::vector<std::string> SettingsPageModel::blocklistTerms() const {
    const auto& terms = stores_.settings.settings().value().blocklistTerms;
    std::vector<std::string> shown;
    std::set<std::string, std::less<>> seen;
    for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
        if (seen.insert(Text::lowercased(*term)).second) {
            shown.push_back(*term);
        }
    }
    return shown;
}

void SettingsPageModel::addBlocklistTerm(std::string_view term) {
    assertMainThread(services_.mainQueue);
    stores_.settings.addBlocklistTerm(term);
    // A term listed before in another spelling is purged again all the same: rows may have
    // been recorded under it before it was listed.
    runInBackground(
        services_.backgroundTasks, services_.mainQueue,
        [term = std::string(term), &events = stores_.eventStore, &minutes = stores_.minuteStore,
         &days = stores_.derivedStore] { BlocklistPurge::purge(term, events, minutes, days); },
        [&coordinator = stores_.coordinator, &reporter = services_.errorReporter,
         rewrites = services_.logRewrites, by = this](BackgroundResult<void> result) {
            if (!result.hasValue()) {
                reportFailure(reporter, result.error(), purgeContext);
            }
            // Today is read again from whatever the logs now hold, and so are the pages.
            coordinator.loadToday();
            if (rewrites != nullptr) {
                rewrites->announce(by);
            }
        });
}

void SettingsPageModel::removeBlocklistTerm(std::string_view term) {
    stores_.settings.removeBlocklistTerm(term);
}

std::string SettingsPageModel::exportFileName(Date date, const Calendar& calendar) {
    return "larkvale-" + DayFileName::name(date, calendar) + ".jsonl";
}

void SettingsPageModel::downloadTodayData() {
    assertMainThread(services_.mainQueue);
    const Date day = services_.clock.now();
    services_.saveDialog.chooseDestination(
        exportFileName(day, stores_.calendar),
        WeakModel<SettingsPageModel>(self_.lock())
            .callback([day](SettingsPageModel& model,
                            const std::optional<std::filesystem::path>& destination) {
                if (destination) {
                    model.exportDay(day, *destination);
                }
            }));
}

void SettingsPageModel::exportDay(Date day, const std::filesystem::path& destination) {
    exportFailure_.setIfChanged(std::nullopt);
    WeakModel<SettingsPageModel>(self_.lock())
        .load(
            services_.backgroundTasks, services_.mainQueue,
            [&events = stores_.eventStore, &minutes = stores_.minuteStore,
             calendar = stores_.calendar, day, destination]() -> std::optional<std::string> {
                try {
                    TodayExport::write(TodayExport::data(events, minutes, day, calendar),
                                       destination);
                    return std::nullopt;
                } catch (const TodayExportError& error) {
                    return error.reason();
                }
            },
            [](SettingsPageModel& model, const std::optional<std::string>& reason) {
                if (!reason) {
                    return;
                }
                model.exportFailure_.set("Couldn't save today's data: " + *reason + ".");
                // Where the user saves stays on this computer: the report names the reason
                // only.
                model.services_.errorReporter.report("The export could not be saved: " + *reason,
                                                     std::nullopt, exportContext);
            });
}

void SettingsPageModel::showDataFolder() {
    services_.folderRevealer.showFolder(stores_.layout.directory);
}

void SettingsPageModel::openSystemSettings() {
    // The question switches the permission on itself; the desktop's panel would only be a
    // second window asking the same.
    if (!services_.accessibility.isTrusted()) {
        systemSettingsFailure_.setIfChanged(std::nullopt);
        services_.accessibility.promptIfNeeded();
        return;
    }
    systemSettingsFailure_.setIfChanged(services_.systemSettings.openAccessibilitySettings()
                                            ? std::nullopt
                                            : std::optional(std::string(noSystemSettingsText)));
}

void SettingsPageModel::recheckAccessibility() {
    isAccessibilityTrusted_.setIfChanged(services_.accessibility.isTrusted());
}

std::string SettingsPageModel::versionLine() const {
    return "Version " + services_.appVersion;
}

void SettingsPageModel::quit() {
    services_.application.terminate();
}

} // namespace larkvale
