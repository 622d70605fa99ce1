#include "Larkvale/MainWindow.h"

namespace larkvale {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Larkvale Time Tracker"));
    resize(1100, 720);
}

} // namespace larkvale
