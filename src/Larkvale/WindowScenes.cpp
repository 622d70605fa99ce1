#include "Larkvale/WindowScenes.h"

#include "Components/Views/MeterDialArcs.h"
#include "Components/Views/QtText.h"
#include "Larkvale/MainWindow.h"
#include "Larkvale/PageViews.h"
#include "Larkvale/RootView.h"
#include "Pages/Views/PastDayPreviewPage.h"
#include "Pages/Views/ReportProblemPage.h"
#include "Platform/HeapMemory.h"

#include <QAbstractNativeEventFilter>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <xcb/xcb.h>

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

// How far each scrolling part of the page is scrolled, in the order they were built.
std::vector<int> scrollOffsets(const QWidget& page) {
    std::vector<int> offsets;
    for (const auto* area : page.findChildren<QAbstractScrollArea*>()) {
        offsets.push_back(area->verticalScrollBar()->value());
    }
    return offsets;
}

void scrollTo(const QWidget& page, const std::vector<int>& offsets) {
    const auto areas = page.findChildren<QAbstractScrollArea*>();
    // A page built otherwise than the one left starts at its top.
    if (static_cast<std::size_t>(areas.size()) != offsets.size()) {
        return;
    }
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        areas[static_cast<qsizetype>(i)]->verticalScrollBar()->setValue(offsets[i]);
    }
}

} // namespace

/// Hears when the X server destroys one of our windows behind the toolkit's back (a window
/// manager or a tool that destroys instead of asking to close): the toolkit would go on
/// thinking it shown, and opening it again would show nothing.
class WindowScenes::DestroyedWindows final : public QAbstractNativeEventFilter {
public:
    explicit DestroyedWindows(WindowScenes& scenes) : scenes_(scenes) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~DestroyedWindows() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) {
            return false;
        }
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        for (const auto identifier :
             {mainIdentifier, reportProblemIdentifier, pastDayPreviewIdentifier}) {
            QWidget* window = scenes_.window(identifier);
            if (window != nullptr && window->internalWinId() == destroyed->window) {
                // Later, outside the toolkit's own handling of the event: closing runs what
                // a user's close runs, and the next opening makes the window again.
                QTimer::singleShot(0, window, [window] { window->close(); });
            }
        }
        return false;
    }

private:
    WindowScenes& scenes_;
};

WindowScenes::WindowScenes(AppContainer& container, ViewEnvironment& environment, Hooks hooks)
    : container_(container), environment_(environment), hooks_(std::move(hooks)),
      destroyedWindows_(std::make_unique<DestroyedWindows>(*this)) {}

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
    const bool isMade = shown == nullptr;
    if (isMade) {
        shown = make(identifier);
    }
    if (shown == nullptr) {
        return;
    }
    shown->show();
    if (isMade && shown == main_) {
        // Laid out now, with the page's values: the offsets fall where they were.
        scrollTo(*rootView_->currentPage(), pageScrollOffsets_);
    }
    shown->raise();
    shown->activateWindow();
}

void WindowScenes::mainWindowDidClose(MainWindow& closing) {
    // A window already let go can be closed again before it is gone (the window manager's
    // close key repeating): the one open now stays.
    if (&closing != main_) {
        return;
    }
    // All it shows lives on in the models and the navigation, so a closed window would keep
    // only its widgets (and their copies of the pages' values) while collecting goes on.
    mainGeometry_ = main_->saveGeometry();
    pageScrollOffsets_ = scrollOffsets(*rootView_->currentPage());
    QObject::connect(main_, &QObject::destroyed, [] {
        // Nothing draws a gauge until it opens again. Its widgets were freed between blocks
        // still in use; once all are gone, the whole pages among them go back to the system.
        QTimer::singleShot(0, [] {
            MeterDialArcs::releaseCachedPixels();
            HeapMemory::releaseFreePages();
        });
    });
    main_->deleteLater();
    main_ = nullptr;
    rootView_ = nullptr;
}

QWidget* WindowScenes::make(std::string_view identifier) {
    if (identifier == mainIdentifier) {
        rootView_ = new RootView(container_, environment_,
                                 [this](std::string_view window) { open(window); });
        auto actions = hooks_.mainWindow;
        actions.reportProblem = [this] { open(reportProblemIdentifier); };
        main_ = new MainWindow(rootView_, std::move(actions));
        if (!mainGeometry_.isEmpty()) {
            // Before the first showing, so the window manager is asked for that place.
            main_->restoreGeometry(mainGeometry_);
        }
        QObject::connect(main_, &MainWindow::closed, main_,
                         [this, closing = main_.data()] { mainWindowDidClose(*closing); });
        return main_;
    }
    if (identifier == reportProblemIdentifier) {
        auto* window = new PageWindow(identifier, qText(ReportProblemPage::windowTitle));
        window->setPage(PageViews::reportProblem(container_, closer(window), environment_));
        // The window is the form's size, whatever it shows: a size kept from a taller moment
        // left bands around the form, and each line it gained grew the window.
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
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
