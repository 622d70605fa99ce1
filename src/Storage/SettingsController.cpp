#include "Storage/SettingsController.h"

#include "Platform/Text.h"

#include <algorithm>
#include <set>
#include <utility>

namespace larkvale {

namespace {

// How two terms compare ignoring case: also across composed and decomposed accents.
std::string folded(std::string_view term) {
    return Text::nfc(Text::lowercased(term));
}

// A set of switched-off members: switching on removes the member, switching off adds it.
template <class E> void setEnabled(std::set<E>& disabled, E member, bool enabled) {
    if (enabled) {
        disabled.erase(member);
    } else {
        disabled.insert(member);
    }
}

} // namespace

SettingsController::SettingsController(SettingsStore& store, MainQueue& mainQueue)
    : store_(store), mainQueue_(mainQueue), current_(std::make_shared<Current>()),
      settings_(store.load()) {
    current_->settings = settings_.value();
}

void SettingsController::setSettings(AppSettings settings) {
    assertMainThread(mainQueue_);
    const bool differs = settings != settings_.value();
    {
        const std::lock_guard guard(current_->lock);
        current_->settings = settings;
    }
    settings_.set(std::move(settings));
    if (differs) {
        pendingSave_ = mainQueue_.postAfter(saveDebounceInterval, [this] { save(); });
    }
}

SettingsController::SettingsProvider SettingsController::settingsProvider() const {
    return [weakCurrent = std::weak_ptr<Current>(current_)] {
        const auto current = weakCurrent.lock();
        if (!current) {
            return AppSettings();
        }
        const std::lock_guard guard(current->lock);
        return current->settings;
    };
}

void SettingsController::flush() {
    assertMainThread(mainQueue_);
    if (pendingSave_.isActive()) {
        pendingSave_.cancel();
        save();
    }
}

void SettingsController::save() {
    store_.save(settings_.value());
}

template <class Change> void SettingsController::change(Change edit) {
    AppSettings settings = settings_.value();
    edit(settings);
    setSettings(std::move(settings));
}

void SettingsController::addBlocklistTerm(std::string_view term) {
    std::string trimmed = Text::trimmed(term);
    if (trimmed.empty()) {
        return;
    }
    const std::string key = folded(trimmed);
    const auto& terms = settings_.value().blocklistTerms;
    if (std::ranges::any_of(terms,
                            [&](const std::string& listed) { return folded(listed) == key; })) {
        return;
    }
    change([&](AppSettings& settings) { settings.blocklistTerms.push_back(std::move(trimmed)); });
}

void SettingsController::removeBlocklistTerm(std::string_view term) {
    const std::string key = folded(Text::trimmed(term));
    change([&](AppSettings& settings) {
        std::erase_if(settings.blocklistTerms,
                      [&](const std::string& listed) { return folded(listed) == key; });
    });
}

void SettingsController::setEventTypeEnabled(EventType type, bool enabled) {
    if (!canBeDisabled(type)) {
        return;
    }
    change([&](AppSettings& settings) { setEnabled(settings.disabledEventTypes, type, enabled); });
}

void SettingsController::setContextMetricEnabled(ContextMetric metric, bool enabled) {
    if (!canBeDisabled(metric)) {
        return;
    }
    change([&](AppSettings& settings) {
        setEnabled(settings.disabledContextMetrics, metric, enabled);
    });
}

void SettingsController::setIdleMinutes(std::int64_t minutes) {
    change([&](AppSettings& settings) {
        settings.idleMinutes = std::clamp(minutes, AppSettings::idleMinutesLowerBound,
                                          AppSettings::idleMinutesUpperBound);
    });
}

void SettingsController::markPastDayPreviewSeen() {
    change([](AppSettings& settings) { settings.hasSeenPastDayPreview = true; });
}

void SettingsController::dismissAccountUpsell(Date at) {
    change([&](AppSettings& settings) { settings.accountUpsellDismissedAt = at; });
}

void SettingsController::optOutOfAccountUpsell() {
    change([](AppSettings& settings) { settings.hasOptedOutOfAccountUpsell = true; });
}

} // namespace larkvale
