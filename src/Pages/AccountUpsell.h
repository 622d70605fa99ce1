#pragma once

#include "Core/AppSettings.h"
#include "Core/SessionMinute.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <chrono>
#include <cstdint>
#include <span>

namespace larkvale {

/// How much the application has been used: distinct minutes, and the days among them with
/// at least `AccountUpsell::activeDayMinimumTrackedMinutes` of those minutes.
struct AccountUpsellUsage {
    std::int64_t trackedMinutes = 0;
    std::int64_t activeDayCount = 0;

    bool meets(const AccountUpsellUsage& threshold) const {
        return trackedMinutes >= threshold.trackedMinutes &&
               activeDayCount >= threshold.activeDayCount;
    }

    bool operator==(const AccountUpsellUsage&) const = default;
};

/// When a signed-out user is offered an account: after enough use at first, after much more
/// use counted from the moment they closed the offer, never while signed in or after they
/// asked not to see it again.
namespace AccountUpsell {

inline constexpr AccountUpsellUsage firstThreshold{360, 2};
inline constexpr AccountUpsellUsage afterDismissalThreshold{6000, 21};
inline constexpr std::int64_t activeDayMinimumTrackedMinutes = 60;
/// Where counting starts before any dismissal: 0001-01-01T00:00:00Z, early enough for every
/// row, and near enough that an interval up to now keeps a duration that can be computed.
inline constexpr Date distantPast{std::chrono::seconds(-62'135'596'800)};

bool isEligible(bool isSignedIn, const AppSettings& settings);
/// The last dismissal, or `distantPast` when the offer was never closed.
Date countingStart(const AppSettings& settings);
AccountUpsellUsage threshold(const AppSettings& settings);
/// The minutes starting at or after `since`, each distinct start once, and their days in
/// `calendar`.
AccountUpsellUsage usage(std::span<const SessionMinute> minutes, Date since,
                         const Calendar& calendar);
bool shouldShow(bool isSignedIn, const AppSettings& settings, const AccountUpsellUsage& usage);

} // namespace AccountUpsell
} // namespace larkvale
