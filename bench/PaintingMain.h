#pragma once

// The main() of a benchmark program that paints: Qt's offscreen platform unless another is
// chosen, an application for fonts and images, then the registered benchmarks.

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace larkvale {

inline int runPaintingBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace larkvale
