#pragma once

#include "Core/Blocklist.h"
#include "Core/ContextMetric.h"
#include "Core/EventType.h"
#include "Platform/Date.h"
#include "Platform/JsonWriter.h"

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace larkvale {

/// The user's settings, kept in "settings.json". Values are stored as given: an idle
/// threshold out of range survives in the file and is replaced only where it is used.
struct AppSettings {
    static constexpr std::int64_t idleMinutesLowerBound = 1;
    static constexpr std::int64_t idleMinutesUpperBound = 120;
    static constexpr std::int64_t defaultIdleMinutes = 3;

    std::int64_t idleMinutes = defaultIdleMinutes;
    /// As the user entered them; normalized only when a Blocklist is made from them.
    std::vector<std::string> blocklistTerms{};
    // Ordered sets, so the file lists them in declared case order.
    std::set<EventType> disabledEventTypes{};
    std::set<ContextMetric> disabledContextMetrics{};
    bool hasSeenAccessibilityExplainer = false;
    std::optional<Date> accountUpsellDismissedAt{};
    bool hasOptedOutOfAccountUpsell = false;
    bool hasSeenPastDayPreview = false;

    /// `idleMinutes` when it lies in 1...120, else the default.
    std::int64_t validIdleMinutes() const;
    Seconds idleThreshold() const;
    /// Made afresh from `blocklistTerms` on each call.
    Blocklist blocklist() const;
    /// Always true for the types that cannot be switched off.
    bool isEnabled(EventType type) const;
    /// Always true for inputActivity.
    bool isEnabled(ContextMetric metric) const;

    /// Every key in field order; "accountUpsellDismissedAt" only when present.
    void encode(JsonWriter& writer) const;
    /// Tolerant: a missing or null key reads as its default, and so does a key whose value
    /// has the wrong type (its name is added to `unreadableKeys` when given), so one damaged
    /// value never costs the user the rest of the settings. Array elements that are not
    /// strings, and strings that name no event type or metric, are dropped. A missing
    /// "hasSeenPastDayPreview" takes the value read for "hasSeenAccessibilityExplainer".
    static AppSettings decode(const boost::json::object& record,
                              std::vector<std::string>* unreadableKeys = nullptr);

    bool operator==(const AppSettings&) const = default;
};

} // namespace larkvale
