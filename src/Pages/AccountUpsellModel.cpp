#include "Pages/AccountUpsellModel.h"

#include "Pages/WeakModel.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace larkvale {

std::shared_ptr<AccountUpsellModel>
AccountUpsellModel::create(LarkvaleConnection& connection, SettingsController& settings,
                           SessionMinuteStore& minuteStore, Calendar calendar, Services services) {
    auto model = std::make_shared<AccountUpsellModel>(Token{}, connection, settings, minuteStore,
                                                      std::move(calendar), services);
    model->self_ = model;
    const auto recheck = [](AccountUpsellModel& target, const auto&...) { target.recheck(); };
    model->subscriptions_.follow(connection.isSignedIn(), Delivery::distinctValues, model, recheck);
    model->subscriptions_.follow(
        settings.settings(),
        [](const AppSettings& value) {
            return std::pair(value.accountUpsellDismissedAt, value.hasOptedOutOfAccountUpsell);
        },
        Delivery::changes, model, recheck);
    model->recheckTimer_ = services.mainQueue.scheduleRepeating(
        recheckInterval, recheckInterval / 10,
        WeakModel<AccountUpsellModel>(model).callback(
            [](AccountUpsellModel& target) { target.recheck(); }));
    return model;
}

AccountUpsellModel::AccountUpsellModel(Token, LarkvaleConnection& connection,
                                       SettingsController& settings,
                                       SessionMinuteStore& minuteStore, Calendar calendar,
                                       Services services)
    : connection_(connection), settings_(settings), minuteStore_(minuteStore),
      calendar_(std::move(calendar)), services_(services), subscriptions_(services.mainQueue) {}

void AccountUpsellModel::startTrial() {
    connection_.signIn();
}

void AccountUpsellModel::dismiss() {
    isShowing_.setIfChanged(false);
    settings_.dismissAccountUpsell(services_.clock.now());
}

void AccountUpsellModel::optOut() {
    isShowing_.setIfChanged(false);
    settings_.optOutOfAccountUpsell();
}

void AccountUpsellModel::recheck() {
    assertMainThread(services_.mainQueue);
    const AppSettings& settings = settings_.settings().value();
    if (!AccountUpsell::isEligible(connection_.isSignedIn().value(), settings)) {
        isShowing_.setIfChanged(false);
        return;
    }
    if (isShowing_.value() || isCounting_) {
        return;
    }
    isCounting_ = true;
    const Date since = AccountUpsell::countingStart(settings);
    // A clock set before the dismissal gives an empty interval, never a backward one.
    const Date end = std::max(services_.clock.now(), since);
    WeakModel<AccountUpsellModel>(self_.lock())
        .load(
            services_.backgroundTasks, services_.mainQueue,
            [&store = minuteStore_, calendar = calendar_, since, end] {
                return AccountUpsell::usage(store.minutes(DateInterval{since, end}), since,
                                            calendar);
            },
            [since](AccountUpsellModel& model, const AccountUpsellUsage& usage) {
                model.finishCounting(usage, since);
            });
}

void AccountUpsellModel::finishCounting(const AccountUpsellUsage& usage, Date since) {
    isCounting_ = false;
    const AppSettings& settings = settings_.settings().value();
    if (AccountUpsell::countingStart(settings) != since) {
        // Closed while counting: this count began too early.
        recheck();
        return;
    }
    isShowing_.setIfChanged(
        AccountUpsell::shouldShow(connection_.isSignedIn().value(), settings, usage));
}

} // namespace larkvale
