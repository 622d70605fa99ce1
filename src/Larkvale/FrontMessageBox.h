#pragma once

#include <QMessageBox>

namespace larkvale {

/// Shows `box` modally in front of the program's other windows; returns what exec() returns.
inline int execInFront(QMessageBox& box) {
    box.show();
    box.raise();
    box.activateWindow();
    return box.exec();
}

} // namespace larkvale
