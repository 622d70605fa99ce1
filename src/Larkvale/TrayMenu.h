#pragma once

#include "Components/Views/AppIcons.h"
#include "Platform/Connection.h"
#include "Platform/Published.h"

#include <QMenu>
#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QSystemTrayIcon;
class QTimer;

namespace larkvale {

/// The program's item in the desktop's tray and its menu, present whether or not a window
/// is open: open the main window, the 24-hour preview (development builds), pause or resume
/// logging, report a problem, check for updates (a build with an update feed), quit. On a desktop
/// without a tray the menu exists but shows nowhere; the windows stay reachable by launching the
/// program again. A click on the icon opens the main window; the icon and its tooltip show
/// when logging is paused, and its ink follows the panel's colour, not the windows'.
class TrayMenu : public QObject {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> openMainWindow;
        std::function<void()> openPastDayPreview;
        std::function<void()> toggleLogging;
        std::function<void()> reportProblem;
        std::function<void()> quit;
        /// The "Check for Updates…" item exists only when this is set.
        std::function<void()> checkForUpdates = {};
    };

    /// `isLogging` names the pause item and must outlive the menu.
    TrayMenu(const Published<bool>& isLogging, bool showsPastDayPreview, Actions actions,
             QObject* parent = nullptr);
    ~TrayMenu() override;

    QMenu& menu() const { return *menu_; }
    /// Whether the desktop shows the item.
    bool isShownInTray() const;
    QSystemTrayIcon& icon() const { return *icon_; }
    /// How the icon is drawn now.
    AppIcons::TrayLook look() const;

    /// What a click on the icon does.
    void activate();

private:
    void showLoggingState(bool isLogging);
    void setPanel(std::optional<Appearance> panel);
    QIcon drawnIcon() const;
    WId iconWindow() const;

    std::unique_ptr<QMenu> menu_;
    QAction* loggingItem_;
    QSystemTrayIcon* icon_;
    QTimer* panelCheck_;
    std::optional<Appearance> panel_;
    bool isPaused_ = false;
    Actions actions_;
    Connection loggingChange_;
};

} // namespace larkvale
