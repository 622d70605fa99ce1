#pragma once

#include "Larkvale/MainWindow.h"
#include "Pages/Views/PastDayPreviewPage.h"
#include "Pages/Views/ReportProblemPage.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace larkvale {

class AppContainer;
class RootView;
class ViewEnvironment;

/// The program's three windows, each opened by its identifier and never twice: opening
/// one that is open brings it forward. Each is made when opened and gone once closed; the
/// main window comes back where it was, at its size, on the page that was chosen.
class WindowScenes {
public:
    static constexpr std::string_view mainIdentifier = "main";
    static constexpr std::string_view reportProblemIdentifier = ReportProblemPage::windowIdentifier;
    static constexpr std::string_view pastDayPreviewIdentifier =
        PastDayPreviewPage::windowIdentifier;

    struct Hooks {
        /// The preview page went away: its window was closed, by the page or by the user.
        std::function<void()> pastDayPreviewDidClose;
        /// The main window's menu actions; its "Report a Problem…" opens that window here.
        MainWindow::Actions mainWindow;
    };

    WindowScenes(AppContainer& container, ViewEnvironment& environment, Hooks hooks);
    ~WindowScenes();
    WindowScenes(const WindowScenes&) = delete;
    WindowScenes& operator=(const WindowScenes&) = delete;

    /// Shows the window (made if needed), raises it and gives it the focus; an unknown
    /// identifier opens nothing.
    void open(std::string_view identifier);

    /// The window while it is open, else null.
    QWidget* window(std::string_view identifier) const;
    /// The main window's content while it is open, else null.
    RootView* rootView() const { return rootView_; }

private:
    class DestroyedWindows;

    QWidget* make(std::string_view identifier);
    void mainWindowDidClose(MainWindow& closing);

    AppContainer& container_;
    ViewEnvironment& environment_;
    Hooks hooks_;
    QPointer<MainWindow> main_;
    RootView* rootView_ = nullptr;
    /// Where the main window was and how large, and how far its page was scrolled, from its
    /// last closing.
    QByteArray mainGeometry_;
    std::vector<int> pageScrollOffsets_;
    QPointer<QWidget> reportProblem_;
    QPointer<QWidget> pastDayPreview_;
    std::unique_ptr<DestroyedWindows> destroyedWindows_;
};

} // namespace larkvale
