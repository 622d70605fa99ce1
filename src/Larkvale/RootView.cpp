#include "Larkvale/RootView.h"

#include "Components/Views/ToastOverlay.h"
#include "Larkvale/AppContainer.h"
#include "Larkvale/PageViews.h"
#include "Pages/Views/AppShell.h"

#include <QEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace larkvale {

RootView::RootView(AppContainer& container, ViewEnvironment& environment,
                   std::function<void(std::string_view)> openWindow, QWidget* parent)
    : QWidget(parent), container_(container), environment_(environment),
      openWindow_(std::move(openWindow)) {
    content_ = new QStackedWidget;
    banner_ = PageViews::accountUpsellBanner(container_, environment_);
    // The banner decides itself whether it shows; hiding its slot on the Account page must
    // not undo that.
    bannerSlot_ = new QWidget;
    auto* bannerLayout = new QVBoxLayout(bannerSlot_);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    bannerLayout->addWidget(banner_);
    banner_->installEventFilter(this);
    shell_ =
        new AppShell(environment_, container_.navigation.selection.binding(),
                     PageViews::accountFooter(container_, environment_), bannerSlot_, content_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell_);
    new ToastOverlay(environment_, container_.toasts, *this);

    selectionChange_ =
        container_.navigation.selection.changed().connect([this](const NavigationItem& item) {
            placeBanner();
            showPage(item);
        });
    placeBanner();
    showPage(container_.navigation.selection.value());
}

bool RootView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == banner_ &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        placeBanner();
    }
    return QWidget::eventFilter(watched, event);
}

void RootView::placeBanner() {
    bannerSlot_->setVisible(container_.navigation.selection.value() != NavigationItem::account &&
                            !banner_->isHidden());
}

QWidget* RootView::currentPage() const {
    return content_->currentWidget();
}

void RootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    container_.pruneOldDataInBackground();
}

void RootView::showPage(NavigationItem item) {
    auto found = pages_.find(item);
    if (found == pages_.end()) {
        QWidget* page = nullptr;
        switch (item) {
        case NavigationItem::activity:
            page = PageViews::activity(container_, environment_);
            break;
        case NavigationItem::trends:
            page = PageViews::trends(container_, environment_);
            break;
        case NavigationItem::stats:
            page = PageViews::stats(container_, environment_);
            break;
        case NavigationItem::settings:
            page = PageViews::settings(container_, openWindow_, environment_);
            break;
        case NavigationItem::account:
            page = PageViews::account(container_, environment_);
            break;
        }
        content_->addWidget(page);
        found = pages_.emplace(item, page).first;
    }
    content_->setCurrentWidget(found->second);
}

} // namespace larkvale
