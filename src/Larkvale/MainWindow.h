#pragma once

#include <QMainWindow>

namespace larkvale {

/// The application's main window ("main").
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace larkvale
