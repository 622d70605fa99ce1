// What the X11 adapters cost the process while the user is busy: xdotool types 10 keys a
// second and moves the pointer continuously (100 moves a second) for a minute, while the
// workspace, the window-title observer, the input counters (read once a second, as the
// interaction sampler does) and the display-sleep poll run on a Qt main loop. The counter
// is the process's CPU time (user + system) per minute of that input. Goal: under 0.1 s.
//
// Needs an X display with a window manager: scripts/with-display build/.../X11AdaptersBench.
// LARKVALE_BENCH_SECONDS shortens the run.

#include "Platform/AccessibilityNames.h"
#include "Platform/Linux/X11Applications.h"
#include "Platform/Linux/X11InputCounters.h"
#include "Platform/Linux/X11WindowAccessibility.h"
#include "Platform/Linux/X11Workspace.h"
#include "Platform/Linux/XcbConnection.h"
#include "Platform/Qt/QtMainQueue.h"
#include "QtMain.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

extern char** environ;

namespace {

using namespace larkvale;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

pid_t spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return 0;
    }
    return pid;
}

int benchSeconds() {
    const char* value = std::getenv("LARKVALE_BENCH_SECONDS");
    const int seconds = value != nullptr ? std::atoi(value) : 60;
    return seconds > 0 ? seconds : 60;
}

void BM_X11AdaptersUnderBusyInput(benchmark::State& state) {
    const auto connection = XcbConnection::open();
    if (!connection) {
        state.SkipWithError("no X display: run under scripts/with-display");
        return;
    }
    QtMainQueue queue;
    X11Applications applications(*connection, {}, {});
    X11Workspace workspace(*connection, applications, queue);
    X11WindowAccessibility accessibility(*connection, applications);
    X11InputCounters counters(*connection);
    int activations = 0;
    workspace.addObserver(WorkspaceNotification::didActivateApplication,
                          [&](const WorkspaceNote&) { ++activations; });
    workspace.addObserver(WorkspaceNotification::screensDidSleep, [](const WorkspaceNote&) {});
    std::unique_ptr<AccessibilityObserver> observer;
    if (const auto frontmost = workspace.frontmostApplication()) {
        observer = accessibility.createObserver(
            frontmost->processIdentifier, [](const AccessibilityElement&, const std::string&) {});
        observer->addNotification(accessibility.applicationElement(frontmost->processIdentifier),
                                  AccessibilityNames::focusedWindowChanged);
    }
    const int seconds = benchSeconds();
    std::uint32_t keys = 0;
    for (auto _ : state) {
        const std::uint32_t keysBefore = counters.eventSourceCounter(InputEventType::keyDown);
        std::vector<std::string> typing{"xdotool", "type", "--delay", "200",
                                        std::string(static_cast<std::size_t>(seconds) * 10, 'x')};
        std::vector<std::string> moving{"xdotool"};
        for (int i = 0; i < seconds * 100; ++i) {
            moving.insert(moving.end(), {"mousemove_relative", "--", i % 2 == 0 ? "7" : "-7", "3",
                                         "sleep", "0.01"});
        }
        const pid_t typist = spawn(typing);
        const pid_t mover = spawn(moving);
        if (typist == 0 || mover == 0) {
            state.SkipWithError("xdotool is missing");
            return;
        }
        // The interaction sampler's once-a-second reading.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            benchmark::DoNotOptimize(counters.eventSourceCounter(InputEventType::keyDown));
            benchmark::DoNotOptimize(counters.mouseLocation());
            benchmark::DoNotOptimize(counters.pasteboardChangeCount());
        });
        poll.start(1000);
        const double cpuBefore = cpuSeconds();
        QElapsedTimer elapsed;
        elapsed.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = cpuSeconds() - cpuBefore;
        const double minutes = static_cast<double>(elapsed.elapsed()) / 60000.0;
        ::kill(typist, SIGTERM);
        ::kill(mover, SIGTERM);
        ::waitpid(typist, nullptr, 0);
        ::waitpid(mover, nullptr, 0);
        keys = counters.eventSourceCounter(InputEventType::keyDown) - keysBefore;
        state.SetIterationTime(cpu);
        state.counters["cpu_s_per_min"] = cpu / minutes;
    }
    state.counters["keys_counted"] = keys;
    state.counters["activations"] = activations;
}
BENCHMARK(BM_X11AdaptersUnderBusyInput)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// What collection reads of the X server when another application's window becomes active,
// with 8 windows of other programs on screen: the frontmost application (its process, class
// and whether it is regular), its focused window and that window's title, all while one
// round of events is handed out. Counters: requests sent per switch.
void BM_X11WindowSwitchReads(benchmark::State& state) {
    const auto connection = XcbConnection::open();
    if (!connection) {
        state.SkipWithError("no X display: run under scripts/with-display");
        return;
    }
    std::vector<pid_t> programs;
    for (int i = 0; i < 8; ++i) {
        programs.push_back(spawn({"xmessage", "-name", "switch" + std::to_string(i), "window"}));
    }
    X11Applications applications(*connection, {}, {});
    X11WindowAccessibility accessibility(*connection, applications);
    QtMainQueue queue;
    X11Workspace workspace(*connection, applications, queue);
    // Until the window manager lists them all, and one of them is active.
    for (int tries = 0; tries < 200 && applications.clientList().size() < programs.size();
         ++tries) {
        ::usleep(20'000);
    }
    const auto windows = applications.clientList();
    if (windows.empty() ||
        spawn({"xdotool", "windowactivate", "--sync", std::to_string(windows.back())}) == 0) {
        state.SkipWithError("xmessage or xdotool is missing");
        return;
    }
    ::usleep(300'000);
    xcb_connection_t* c = connection->connection();
    const auto sequence = [c] {
        const auto cookie = xcb_get_input_focus(c);
        std::free(xcb_get_input_focus_reply(c, cookie, nullptr));
        return cookie.sequence;
    };
    std::uint64_t requests = 0;
    for (auto _ : state) {
        const unsigned before = sequence();
        const XcbConnection::ReadScope round(*connection);
        const auto frontmost = workspace.frontmostApplication();
        if (frontmost) {
            const auto window = accessibility.copyAttributeValue(
                accessibility.applicationElement(frontmost->processIdentifier),
                AccessibilityNames::focusedWindow);
            if (window.value) {
                if (const auto* element = std::get_if<AccessibilityElement>(&window.value->value)) {
                    benchmark::DoNotOptimize(
                        accessibility.copyAttributeValue(*element, AccessibilityNames::title));
                }
            }
        }
        requests += sequence() - before - 1;
    }
    state.counters["requests_per_switch"] =
        static_cast<double>(requests) / static_cast<double>(state.iterations());
    for (const pid_t program : programs) {
        ::kill(program, SIGTERM);
        ::waitpid(program, nullptr, 0);
    }
}
BENCHMARK(BM_X11WindowSwitchReads)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return larkvale::runMainLoopBenchmarks(argc, argv);
}
