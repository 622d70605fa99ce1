#include "Larkvale/TrayMenu.h"

#include "Components/Views/AppIcons.h"
#include "Core/AppConfig.h"
#include "Larkvale/TrayPanel.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>

namespace larkvale {

namespace {

// The panel is looked at again now and then: it can change colour with the desktop, and a
// tray that starts after us shows our icon on a panel we had not seen.
constexpr int panelCheckMilliseconds = 60'000;
constexpr int firstPanelCheckMilliseconds = 1'000;

} // namespace

TrayMenu::TrayMenu(const Published<bool>& isLogging, bool showsPastDayPreview, Actions actions,
                   QObject* parent)
    : QObject(parent), menu_(std::make_unique<QMenu>()), actions_(std::move(actions)) {
    auto call = [](const std::function<void()>& action) {
        return [&action] {
            if (action) {
                action();
            }
        };
    };
    connect(menu_->addAction(QStringLiteral("Open Larkvale")), &QAction::triggered, this,
            call(actions_.openMainWindow));
    if (showsPastDayPreview) {
        connect(menu_->addAction(QStringLiteral("Show 24-Hour Preview…")), &QAction::triggered,
                this, call(actions_.openPastDayPreview));
    }
    loggingItem_ = menu_->addAction(QString());
    connect(loggingItem_, &QAction::triggered, this, call(actions_.toggleLogging));
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Report a Problem…")), &QAction::triggered, this,
            call(actions_.reportProblem));
    if (actions_.checkForUpdates) {
        connect(menu_->addAction(QStringLiteral("Check for Updates…")), &QAction::triggered, this,
                call(actions_.checkForUpdates));
    }
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Quit")), &QAction::triggered, this,
            call(actions_.quit));

    icon_ = new QSystemTrayIcon(this);
    icon_->setContextMenu(menu_.get());
    // A plain click on the icon opens the window, as on every other tray item; the menu
    // stays on the other button.
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger && actions_.openMainWindow) {
                    actions_.openMainWindow();
                } else if (why == QSystemTrayIcon::Context && iconWindow() == 0) {
                    // A StatusNotifier host that draws no menus itself (swaybar) asks us to.
                    // A Wayland client cannot place a popup beside another's panel: the menu
                    // opens as a small window of its own, which a fixed size keeps floating.
                    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
                        menu_->setFixedSize(menu_->sizeHint());
                    }
                    menu_->popup(QCursor::pos());
                }
            });
    panelCheck_ = new QTimer(this);
    connect(panelCheck_, &QTimer::timeout, this, [this] {
        panelCheck_->setInterval(panelCheckMilliseconds);
        setPanel(TrayPanel::current(iconWindow()));
    });

    showLoggingState(isLogging.value());
    loggingChange_ = isLogging.changed.connect([this](bool logging) { showLoggingState(logging); });

    // Shown even without a tray: the toolkit docks the icon when a tray appears later.
    panel_ = TrayPanel::current(0);
    icon_->setIcon(drawnIcon());
    icon_->show();
    panelCheck_->start(firstPanelCheckMilliseconds);
}

TrayMenu::~TrayMenu() = default;

bool TrayMenu::isShownInTray() const {
    return icon_->isVisible();
}

void TrayMenu::activate() {
    Q_EMIT icon_->activated(QSystemTrayIcon::Trigger);
}

void TrayMenu::showLoggingState(bool isLogging) {
    isPaused_ = !isLogging;
    loggingItem_->setText(isLogging ? QStringLiteral("Pause logging")
                                    : QStringLiteral("Resume logging"));
    icon_->setToolTip(isLogging ? QStringLiteral("Larkvale")
                                : QStringLiteral("Larkvale \u2014 logging paused"));
    if (!icon_->icon().isNull()) {
        icon_->setIcon(drawnIcon());
    }
}

void TrayMenu::setPanel(std::optional<Appearance> panel) {
    if (panel == panel_) {
        return;
    }
    panel_ = panel;
    icon_->setIcon(drawnIcon());
}

WId TrayMenu::iconWindow() const {
    // The toolkit's own window for the icon in an X tray; none while a StatusNotifier host
    // shows it.
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QSystemTrayIconSys") && widget->isVisible()) {
            return widget->winId();
        }
    }
    return 0;
}

AppIcons::TrayLook TrayMenu::look() const {
    return {panel_, isPaused_};
}

QIcon TrayMenu::drawnIcon() const {
    const auto& badge = AppConfig::current().menuBarBadge();
    return AppIcons::shared().trayIcon(
        badge ? std::optional<QString>(QString::fromStdString(*badge)) : std::nullopt, look());
}

} // namespace larkvale
