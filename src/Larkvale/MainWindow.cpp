#include "Larkvale/MainWindow.h"

#include "Components/Views/QtText.h"
#include "Pages/Views/LayoutModule.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace larkvale {

MainWindow::MainWindow(QWidget* content, Actions actions, QWidget* parent)
    : QMainWindow(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(qText(LayoutModule::windowTitle));
    setCentralWidget(content);
    resize(defaultWidth, defaultHeight);

    auto* quit = new QAction(QStringLiteral("Quit Larkvale"), this);
    quit->setShortcut(QKeySequence::Quit);
    quit->setShortcutContext(Qt::ApplicationShortcut);
    connect(quit, &QAction::triggered, this, [this] { actions_.quit(); });
    addAction(quit);

    auto* help = menuBar()->addMenu(QStringLiteral("&Help"));
    connect(help->addAction(QStringLiteral("Report a Problem…")), &QAction::triggered, this,
            [this] { actions_.reportProblem(); });
    if (actions_.checkForUpdates) {
        help->addSeparator();
        connect(help->addAction(QStringLiteral("Check for Updates…")), &QAction::triggered, this,
                [this] { actions_.checkForUpdates(); });
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        Q_EMIT closed();
    }
}

} // namespace larkvale
