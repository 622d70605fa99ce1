#include "Pages/AccountUpsell.h"

#include <algorithm>
#include <map>
#include <vector>

namespace larkvale::AccountUpsell {

bool isEligible(bool isSignedIn, const AppSettings& settings) {
    return !isSignedIn && !settings.hasOptedOutOfAccountUpsell;
}

Date countingStart(const AppSettings& settings) {
    return settings.accountUpsellDismissedAt.value_or(distantPast);
}

AccountUpsellUsage threshold(const AppSettings& settings) {
    return settings.accountUpsellDismissedAt ? afterDismissalThreshold : firstThreshold;
}

AccountUpsellUsage usage(std::span<const SessionMinute> minutes, Date since,
                         const Calendar& calendar) {
    std::vector<Date> starts;
    starts.reserve(minutes.size());
    for (const SessionMinute& minute : minutes) {
        if (minute.minuteStart >= since) {
            starts.push_back(minute.minuteStart);
        }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    std::map<Date, std::int64_t> minutesPerDay;
    for (const Date start : starts) {
        ++minutesPerDay[calendar.startOfDay(start)];
    }
    const auto activeDays =
        std::count_if(minutesPerDay.begin(), minutesPerDay.end(),
                      [](const auto& day) { return day.second >= activeDayMinimumTrackedMinutes; });
    return {static_cast<std::int64_t>(starts.size()), static_cast<std::int64_t>(activeDays)};
}

bool shouldShow(bool isSignedIn, const AppSettings& settings, const AccountUpsellUsage& usage) {
    return isEligible(isSignedIn, settings) && usage.meets(threshold(settings));
}

} // namespace larkvale::AccountUpsell
