#include "Larkvale/MainWindow.h"

#include "Components/Views/QtText.h"
#include "Pages/Views/LayoutModule.h"

#include <QAction>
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

    if (actions_.signIn) {
        auto* account = menuBar()->addMenu(QStringLiteral("&Account"));
        connect(account->addAction(QStringLiteral("&Sign In…")), &QAction::triggered, this,
                [this] { actions_.signIn(); });
        connect(account->addAction(QStringLiteral("Sign &Out")), &QAction::triggered, this,
                [this] { actions_.signOut(); });
    }
    auto* help = menuBar()->addMenu(QStringLiteral("&Help"));
    connect(help->addAction(QStringLiteral("Report a Problem…")), &QAction::triggered, this,
            [this] { actions_.reportProblem(); });
}

} // namespace larkvale
