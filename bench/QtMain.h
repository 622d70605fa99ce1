#pragma once

// The main() of a benchmark program that runs on a Qt main loop: the program's Qt
// application first, then the registered benchmarks.

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace larkvale {

/// Runs the registered benchmarks once the caller has made its Qt application.
inline int runRegisteredBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/// For programs that need a main loop but neither paint nor show anything.
inline int runMainLoopBenchmarks(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}

} // namespace larkvale
