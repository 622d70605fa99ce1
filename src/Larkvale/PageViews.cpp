#include "Larkvale/PageViews.h"

#include "Components/TextStyle.h"
#include "Components/Views/TextLabel.h"
#include "Larkvale/AppContainer.h"
#include "Pages/Views/PastDayPreviewPage.h"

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

QWidget* activity(AppContainer&, ViewEnvironment& environment) {
    return placeholder(environment, QStringLiteral("Activity"));
}

QWidget* trends(AppContainer&, ViewEnvironment& environment) {
    return placeholder(environment, QStringLiteral("Trends"));
}

QWidget* stats(AppContainer&, ViewEnvironment& environment) {
    return placeholder(environment, QStringLiteral("Stats"));
}

QWidget* settings(AppContainer&, ViewEnvironment& environment) {
    return placeholder(environment, QStringLiteral("Settings"));
}

QWidget* account(AppContainer&, ViewEnvironment& environment) {
    return placeholder(environment, QStringLiteral("Account"));
}

QWidget* accountFooter(AppContainer&, ViewEnvironment& environment) {
    return new TextLabel(environment, TextStyles::body, QStringLiteral("Account"));
}

QWidget* accountUpsellBanner(AppContainer&, ViewEnvironment&) {
    // The offer shows nothing until its banner exists.
    auto* banner = new QWidget;
    banner->hide();
    return banner;
}

QWidget* reportProblem(AppContainer&, ViewEnvironment& environment) {
    return placeholder(environment, QStringLiteral("Report a Problem"));
}

QWidget* pastDayPreview(AppContainer& container, std::function<void()> dismiss,
                        std::function<void()> onClose, ViewEnvironment& environment) {
    return new PastDayPreviewPage(container.pastDayPreviewModel(), std::move(dismiss),
                                  std::move(onClose), environment);
}

} // namespace larkvale::PageViews
