#include "Larkvale/MainWindow.h"
#include "Larkvale/TerminationSignals.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Larkvale"));
    QApplication::setApplicationDisplayName(QStringLiteral("Larkvale"));

    larkvale::TerminationSignals termination;
    QObject::connect(&termination, &larkvale::TerminationSignals::terminationRequested,
                     &application, &QApplication::quit);

    larkvale::MainWindow window;
    auto* quit = new QAction(QStringLiteral("Quit Larkvale"), &window);
    quit->setShortcut(QKeySequence::Quit);
    quit->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QAction::triggered, &application, &QApplication::quit);
    window.addAction(quit);
    window.show();

    return QApplication::exec();
}
