#pragma once

#include "Pages/Views/NavigationItem.h"
#include "Platform/Connection.h"

#include <QWidget>
#include <functional>
#include <map>
#include <string_view>

class QStackedWidget;

namespace larkvale {

class AppContainer;
class AppShell;
class ViewEnvironment;

/// The main window's content: the shell with the selected page, the account footer in the
/// sidebar, the account offer above every page but Account, and the toasts over it all.
/// Each page is built the first time it is selected and kept: its model's state lives on in
/// the container anyway, and a page never shown costs nothing.
class RootView : public QWidget {
    Q_OBJECT

public:
    /// `openWindow` opens one of the program's windows by its identifier (the Settings page
    /// opens the problem report).
    RootView(AppContainer& container, ViewEnvironment& environment,
             std::function<void(std::string_view)> openWindow, QWidget* parent = nullptr);

    AppShell& shell() const { return *shell_; }
    /// The page shown now.
    QWidget* currentPage() const;
    /// The pages built so far.
    std::size_t builtPageCount() const { return pages_.size(); }
    QWidget& banner() const { return *banner_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(NavigationItem item);
    // The banner's slot takes room only while the banner shows and the page is not Account.
    void placeBanner();

    AppContainer& container_;
    ViewEnvironment& environment_;
    std::function<void(std::string_view)> openWindow_;
    QStackedWidget* content_;
    QWidget* banner_;
    QWidget* bannerSlot_;
    AppShell* shell_;
    std::map<NavigationItem, QWidget*> pages_;
    Connection selectionChange_;
};

} // namespace larkvale
