#pragma once

#include "Platform/Connection.h"
#include "Platform/Published.h"

#include <QMenu>
#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QSystemTrayIcon;

namespace larkvale {

/// The program's item in the desktop's tray and its menu, present whether or not a window
/// is open: open the main window, the 24-hour preview (development builds), pause or resume
/// logging, report a problem, check for updates (a build with an update feed), quit. On a desktop
/// without a tray the menu exists but shows nowhere; the windows stay reachable by launching the
/// program again.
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

private:
    void nameLoggingItem(bool isLogging);

    std::unique_ptr<QMenu> menu_;
    QAction* loggingItem_;
    QSystemTrayIcon* icon_;
    Actions actions_;
    Connection loggingChange_;
};

} // namespace larkvale
