#pragma once

#include "Larkvale/MainWindow.h"
#include "Pages/Views/PastDayPreviewPage.h"
#include "Pages/Views/ReportProblemPage.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string_view>

namespace larkvale {

class AppContainer;
class RootView;
class ViewEnvironment;

/// The program's three windows, each opened by its identifier and never twice: opening
/// one that is open brings it forward. The main window is made at its first opening and
/// kept when closed, so it reopens at its last size; the others are made anew each time.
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

    /// The window while it exists (the main window also while closed), else null.
    QWidget* window(std::string_view identifier) const;
    RootView* rootView() const { return rootView_; }

private:
    QWidget* make(std::string_view identifier);

    AppContainer& container_;
    ViewEnvironment& environment_;
    Hooks hooks_;
    MainWindow* main_ = nullptr;
    RootView* rootView_ = nullptr;
    QPointer<QWidget> reportProblem_;
    QPointer<QWidget> pastDayPreview_;
};

} // namespace larkvale
