#include "Larkvale/PageViews.h"

#include "Larkvale/AppContainer.h"
#include "Pages/Views/AccountFooter.h"
#include "Pages/Views/AccountPage.h"
#include "Pages/Views/AccountUpsellBanner.h"
#include "Pages/Views/ActivityPage.h"
#include "Pages/Views/PastDayPreviewPage.h"
#include "Pages/Views/ReportProblemPage.h"
#include "Pages/Views/SettingsPage.h"
#include "Pages/Views/StatsPage.h"
#include "Pages/Views/TrendsPage.h"

namespace larkvale::PageViews {

QWidget* activity(AppContainer& container, ViewEnvironment& environment) {
    return new ActivityPage(container.activityModel, environment);
}

QWidget* trends(AppContainer& container, ViewEnvironment& environment) {
    return new TrendsPage(container.trendsModel, environment);
}

QWidget* stats(AppContainer& container, ViewEnvironment& environment) {
    return new StatsPage(container.statsModel, environment);
}

QWidget* settings(AppContainer& container, OpenWindow openWindow, ViewEnvironment& environment) {
    return new SettingsPage(
        container.settingsModel,
        [openWindow = std::move(openWindow)](const std::string& identifier) {
            openWindow(identifier);
        },
        environment);
}

QWidget* account(AppContainer& container, ViewEnvironment& environment) {
    return new AccountPage(container.accountModel, environment);
}

QWidget* accountFooter(AppContainer& container, ViewEnvironment& environment) {
    return new AccountFooter(container.accountModel, environment);
}

QWidget* accountUpsellBanner(AppContainer& container, ViewEnvironment& environment) {
    return new AccountUpsellBanner(container.accountUpsellModel, environment);
}

QWidget* reportProblem(AppContainer& container, std::function<void()> dismiss,
                       ViewEnvironment& environment) {
    return new ReportProblemPage(container.reportProblemModel, std::move(dismiss), environment);
}

QWidget* pastDayPreview(AppContainer& container, std::function<void()> dismiss,
                        std::function<void()> onClose, ViewEnvironment& environment) {
    return new PastDayPreviewPage(container.pastDayPreviewModel(), std::move(dismiss),
                                  std::move(onClose), environment);
}

} // namespace larkvale::PageViews
