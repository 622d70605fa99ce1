// How long the main thread is held by the sound server's connection while a local peer
// floods it: 6 MB of 30-byte packets, then three packets of 16 MB, as fast as the reader takes
// them. A zero timer on the same Qt main loop notes every gap between its turns; the longest
// is the longest single wake-up of the reader (plus the loop's own overhead), in the main
// thread's CPU time (what the reader costs, whatever else the machine runs) and in wall time
// (which also counts the thread waiting for a core; on a busy machine `chrt -f 10` keeps
// other programs from adding their turns to it). Goal: under 5 ms. Also reported: the
// reader's wake-ups and the memory it held at most and at the end.

#include "Platform/Linux/PulseAudioHardware.h"
#include "Platform/Linux/PulseProtocol.h"
#include "Platform/Qt/QtMainQueue.h"
#include "QtMain.h"
#include "Support/ScriptedSoundServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

using namespace larkvale;

double threadCpuMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void SoundServerFlood(benchmark::State& state) {
    constexpr std::size_t smallPackets = 200'000;
    constexpr std::size_t largePackets = 3;
    const std::string small = Support::ScriptedSoundServer::ignoredPackets(smallPackets, 10);
    const std::string large =
        Support::ScriptedSoundServer::ignoredPackets(1, PulseProtocol::maximumPacketLength);
    for (auto _ : state) {
        QtMainQueue mainQueue;
        Support::ScriptedSoundServer server;
        if (!server.problem().empty()) {
            state.SkipWithError(server.problem().c_str());
            return;
        }
        PulseAudioHardware hardware(mainQueue, server.address());
        QEventLoop loop;
        QTimer ready;
        QObject::connect(&ready, &QTimer::timeout, [&] {
            if (hardware.listsReceived() > 0) {
                loop.quit();
            }
        });
        ready.start(1);
        loop.exec();
        ready.stop();

        const auto before = hardware.reading();
        server.send(small);
        for (std::size_t i = 0; i < largePackets; ++i) {
            server.send(large);
        }
        QElapsedTimer clock;
        QElapsedTimer sinceTurn;
        qint64 longestGap = 0;
        double cpuAtTurn = threadCpuMilliseconds();
        double longestCpuGap = 0;
        QTimer turn;
        QObject::connect(&turn, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTurn.nsecsElapsed());
            const double cpu = threadCpuMilliseconds();
            longestCpuGap = std::max(longestCpuGap, cpu - cpuAtTurn);
            sinceTurn.restart();
            cpuAtTurn = threadCpuMilliseconds();
            if (hardware.reading().cost.packets - before.cost.packets ==
                smallPackets + largePackets) {
                loop.quit();
            }
        });
        clock.start();
        sinceTurn.start();
        cpuAtTurn = threadCpuMilliseconds();
        turn.start(0);
        loop.exec();
        const auto after = hardware.reading();

        state.counters["longest_wake_up_cpu_ms"] = longestCpuGap;
        state.counters["longest_wake_up_wall_ms"] = static_cast<double>(longestGap) / 1e6;
        state.counters["flood_s"] = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.counters["reader_wake_ups"] =
            static_cast<double>(after.cost.calls - before.cost.calls);
        state.counters["held_at_most_MB"] =
            static_cast<double>(after.cost.mostHeldBytes) / (1024.0 * 1024.0);
        state.counters["held_after_kB"] = static_cast<double>(after.heldBytes) / 1024.0;
    }
}
BENCHMARK(SoundServerFlood)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return larkvale::runMainLoopBenchmarks(argc, argv);
}
