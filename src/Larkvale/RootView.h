#pragma once

#include "Pages/Views/NavigationItem.h"
#include "Platform/Connection.h"

#include <QWidget>
#include <map>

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
    RootView(AppContainer& container, ViewEnvironment& environment, QWidget* parent = nullptr);

    AppShell& shell() const { return *shell_; }
    /// The page shown now.
    QWidget* currentPage() const;
    /// The pages built so far.
    std::size_t builtPageCount() const { return pages_.size(); }
    QWidget& banner() const { return *banner_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPage(NavigationItem item);

    AppContainer& container_;
    ViewEnvironment& environment_;
    QStackedWidget* content_;
    QWidget* banner_;
    AppShell* shell_;
    std::map<NavigationItem, QWidget*> pages_;
    Connection selectionChange_;
};

} // namespace larkvale
