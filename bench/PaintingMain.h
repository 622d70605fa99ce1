#pragma once

// The main() of a benchmark program that paints: Qt's offscreen platform unless another is
// chosen, an application for fonts and images, then the registered benchmarks.

#include "QtMain.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>

namespace larkvale {

inline int runPaintingBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    QGuiApplication application(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}

/// For programs that show widgets: a widget application at the display scale of
/// QT_SCALE_FACTOR (2 unless set), in one fixed font so that runs compare.
inline int runWidgetBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        qputenv("QT_SCALE_FACTOR", QByteArrayLiteral("2"));
    }
    QApplication application(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    return runRegisteredBenchmarks(argc, argv);
}

} // namespace larkvale
