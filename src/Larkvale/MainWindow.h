#pragma once

#include <QMainWindow>
#include <functional>

namespace larkvale {

/// The application's main window ("main"): the root view, the Help menu's "Report a
/// Problem…" (and "Check for Updates…" in a build with an update feed) and the program-wide
/// Quit shortcut. Tells who made it when the user closed it; what happens to it then is
/// theirs to decide.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int defaultWidth = 1040;
    static constexpr int defaultHeight = 720;

    struct Actions {
        std::function<void()> reportProblem;
        std::function<void()> quit;
        /// The Help menu's "Check for Updates…" exists only when this is set.
        std::function<void()> checkForUpdates = {};
    };

    /// Takes ownership of `content`.
    MainWindow(QWidget* content, Actions actions, QWidget* parent = nullptr);

Q_SIGNALS:
    /// The user closed the window: it is hidden, and still there.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Actions actions_;
};

} // namespace larkvale
