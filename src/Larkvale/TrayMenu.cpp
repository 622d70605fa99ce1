#include "Larkvale/TrayMenu.h"

#include "Components/Views/AppIcons.h"
#include "Core/AppConfig.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QSystemTrayIcon>

namespace larkvale {

namespace {

QIcon trayIcon() {
    const auto& badge = AppConfig::current().menuBarBadge();
    // Drawn in the panel's own ink: a dark panel takes the light mark.
    const Appearance panel = QGuiApplication::palette().color(QPalette::Window).lightness() < 128
                                 ? Appearance::dark
                                 : Appearance::light;
    return AppIcons::shared().trayIcon(
        badge ? std::optional<QString>(QString::fromStdString(*badge)) : std::nullopt, panel);
}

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

    nameLoggingItem(isLogging.value());
    loggingChange_ = isLogging.changed.connect([this](bool logging) { nameLoggingItem(logging); });

    icon_ = new QSystemTrayIcon(this);
    icon_->setToolTip(QStringLiteral("Larkvale"));
    icon_->setContextMenu(menu_.get());
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        icon_->setIcon(trayIcon());
        icon_->show();
    }
}

TrayMenu::~TrayMenu() = default;

bool TrayMenu::isShownInTray() const {
    return icon_->isVisible();
}

void TrayMenu::nameLoggingItem(bool isLogging) {
    loggingItem_->setText(isLogging ? QStringLiteral("Pause logging")
                                    : QStringLiteral("Resume logging"));
}

} // namespace larkvale
