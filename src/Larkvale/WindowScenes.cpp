#include "Larkvale/WindowScenes.h"

#include "Components/Views/QtText.h"
#include "Larkvale/MainWindow.h"
#include "Larkvale/PageViews.h"
#include "Larkvale/RootView.h"
#include "Pages/Views/PastDayPreviewPage.h"
#include "Pages/Views/ReportProblemPage.h"

#include <QVBoxLayout>

namespace larkvale {

namespace {

/// A window around one page, gone once closed.
class PageWindow final : public QWidget {
public:
    PageWindow(std::string_view identifier, const QString& title) {
        setObjectName(qText(identifier));
        setWindowTitle(title);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    void setPage(QWidget* page) { layout()->addWidget(page); }
};

// A page's way to close its window; nothing once the window is gone.
std::function<void()> closer(QWidget* window) {
    return [closing = QPointer<QWidget>(window)] {
        if (closing) {
            closing->close();
        }
    };
}

} // namespace

WindowScenes::WindowScenes(AppContainer& container, ViewEnvironment& environment, Hooks hooks)
    : container_(container), environment_(environment), hooks_(std::move(hooks)) {}

WindowScenes::~WindowScenes() {
    delete reportProblem_;
    delete pastDayPreview_;
    delete main_;
}

QWidget* WindowScenes::window(std::string_view identifier) const {
    if (identifier == mainIdentifier) {
        return main_;
    }
    if (identifier == reportProblemIdentifier) {
        return reportProblem_;
    }
    if (identifier == pastDayPreviewIdentifier) {
        return pastDayPreview_;
    }
    return nullptr;
}

void WindowScenes::open(std::string_view identifier) {
    QWidget* shown = window(identifier);
    if (shown == nullptr) {
        shown = make(identifier);
    }
    if (shown == nullptr) {
        return;
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

QWidget* WindowScenes::make(std::string_view identifier) {
    if (identifier == mainIdentifier) {
        rootView_ = new RootView(container_, environment_,
                                 [this](std::string_view window) { open(window); });
        auto actions = hooks_.mainWindow;
        actions.reportProblem = [this] { open(reportProblemIdentifier); };
        main_ = new MainWindow(rootView_, std::move(actions));
        return main_;
    }
    if (identifier == reportProblemIdentifier) {
        auto* window = new PageWindow(identifier, qText(ReportProblemPage::windowTitle));
        window->setPage(PageViews::reportProblem(container_, closer(window), environment_));
        window->adjustSize();
        reportProblem_ = window;
        return window;
    }
    if (identifier == pastDayPreviewIdentifier) {
        auto* window = new PageWindow(identifier, QStringLiteral("Larkvale"));
        window->setPage(PageViews::pastDayPreview(container_, closer(window),
                                                  hooks_.pastDayPreviewDidClose, environment_));
        window->resize(PastDayPreviewPage::windowWidth, PastDayPreviewPage::windowHeight);
        pastDayPreview_ = window;
        return window;
    }
    return nullptr;
}

} // namespace larkvale
