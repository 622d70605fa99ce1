#pragma once

#include "Components/Binding.h"
#include "Components/Views/ComponentWidget.h"
#include "Pages/Views/CentredContent.h"
#include "Pages/Views/NavigationItem.h"
#include "Platform/Connection.h"

#include <QAbstractButton>
#include <array>
#include <optional>

namespace larkvale {

class WindowTitle;

/// The main window's unchanging frame: the sidebar with one row per page and the account
/// button under them, and the detail column with the banner above the page. The banner is
/// kept at most `contentMaxWidth` wide and centred; the page spans the column and keeps its
/// own content to that width (CentredContent), so that a scrolling page's scroll bar stands
/// at the window's edge. The window title sits in the toolbar row at the top. The shell keeps no
/// page state: the selection belongs to the binding's owner, and the caller builds the footer,
/// banner and content once and switches the content itself.
class AppShell : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 200;
    static constexpr int contentMaxWidth = CentredContent::maximumWidth;

    /// Takes ownership of the three widgets.
    AppShell(const ViewEnvironment& environment, Binding<NavigationItem> selection,
             QWidget* accountFooter, QWidget* banner, QWidget* content, QWidget* parent = nullptr);

    /// The row the sidebar shows selected: none while the Account page is shown.
    std::optional<NavigationItem> sidebarSelection() const;
    /// The sidebar's own write: a page selects it; none (a deselection) changes nothing.
    void setSidebarSelection(std::optional<NavigationItem> item);

    QAbstractButton& sidebarRow(NavigationItem item) const;
    QAbstractButton& accountButton() const;
    /// The column holding the banner above the content.
    QWidget& detailColumn() const;
    WindowTitle& windowTitle() const { return *title_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class SidebarRow;
    class AccountButton;

    void showSelection();

    Binding<NavigationItem> selection_;
    std::array<SidebarRow*, NavigationItems::sidebarItems.size()> rows_{};
    AccountButton* accountButton_;
    QWidget* detail_;
    QWidget* bannerRow_;
    WindowTitle* title_;
    Connection selectionChange_;
};

} // namespace larkvale
