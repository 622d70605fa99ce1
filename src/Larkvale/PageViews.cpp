#include "Larkvale/PageViews.h"

#include "Components/TextStyle.h"
#include "Components/Views/TextLabel.h"
#include "Larkvale/AppContainer.h"
#include "Pages/Views/AccountFooter.h"
#include "Pages/Views/AccountPage.h"
#include "Pages/Views/AccountUpsellBanner.h"
#include "Pages/Views/ActivityPage.h"
#include "Pages/Views/PastDayPreviewPage.h"
#include "Pages/Views/ReportProblemPage.h"
#include "Pages/Views/SettingsPage.h"

#include <QVBoxLayout>

namespace larkvale::PageViews {

namespace {

// Stands where a page's view goes until that view exists.
QWidget* placeholder(ViewEnvironment& environment, const QString& title) {
    auto* page = new QWidget;
    page->setObjectName(title);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* label = new TextLabel(environment, TextStyles::pageTitle, title);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

} // namespace

QWidget* activity(AppContainer& container, ViewEnvironment& environment) {
    return new ActivityPage(container.activityModel, environment);
}

QWidget* trends(AppContainer&, ViewEnvironment& environment) {
    return placeholder(environment, QStringLiteral("Trends"));
}

QWidget* stats(AppContainer&, ViewEnvironment& environment) {
    return placeholder(environment, QStringLiteral("Stats"));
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
