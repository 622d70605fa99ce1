#pragma once

#include "Core/SessionMinuteStore.h"
#include "OAuth/LarkvaleConnection.h"
#include "Pages/AccountUpsell.h"
#include "Pages/Subscriptions.h"
#include "Platform/BackgroundTasks.h"
#include "Platform/Calendar.h"
#include "Platform/Clock.h"
#include "Platform/MainQueue.h"
#include "Platform/Published.h"
#include "Platform/Timer.h"
#include "Storage/SettingsController.h"

#include <memory>
#include <string_view>

namespace larkvale {

/// Whether the banner offering an account shows. The usage is counted from the session-minute
/// log off the main thread, one count at a time, when the sign-in changes, when the offer is
/// closed or declined, and every hour. Main thread only.
class AccountUpsellModel {
public:
    static constexpr std::string_view message =
        "Auto-categorize by project and get paid for your work with a Larkvale account";
    static constexpr std::string_view trialActionTitle = "Try free for 14 days";
    static constexpr std::string_view optOutActionTitle = "Don't show again";
    static constexpr Seconds recheckInterval{3600};

    /// Where the count runs and the clock; all must outlive the model.
    struct Services {
        MainQueue& mainQueue;
        BackgroundTasks& backgroundTasks;
        const Clock& clock;
    };

    /// Starts following the sign-in (a first check on a later turn), the offer's settings
    /// and the hourly timer. Everything passed must outlive the model.
    static std::shared_ptr<AccountUpsellModel> create(LarkvaleConnection& connection,
                                                      SettingsController& settings,
                                                      SessionMinuteStore& minuteStore,
                                                      Calendar calendar, Services services);

    AccountUpsellModel(const AccountUpsellModel&) = delete;
    AccountUpsellModel& operator=(const AccountUpsellModel&) = delete;

    const Published<bool>& isShowing() const { return isShowing_; }
    /// Whether a count runs now.
    bool isCounting() const { return isCounting_; }

    /// The browser sign-in; the banner goes once it succeeds.
    void startTrial();
    /// Hides the banner and counts afresh from now, against the higher threshold.
    void dismiss();
    /// Hides the banner for good.
    void optOut();
    /// Applies the rule, counting the usage when that is needed and none runs.
    void recheck();

private:
    struct Token {};

public:
    AccountUpsellModel(Token, LarkvaleConnection& connection, SettingsController& settings,
                       SessionMinuteStore& minuteStore, Calendar calendar, Services services);

private:
    void finishCounting(const AccountUpsellUsage& usage, Date since);

    LarkvaleConnection& connection_;
    SettingsController& settings_;
    SessionMinuteStore& minuteStore_;
    Calendar calendar_;
    Services services_;
    std::weak_ptr<AccountUpsellModel> self_;
    Publisher<bool> isShowing_{false};
    bool isCounting_ = false;
    Subscriptions subscriptions_;
    Timer recheckTimer_;
};

} // namespace larkvale
