// What live collection costs the main thread beyond its per-second poll. One focus change: a
// browser window is followed, its page found by searching the window's tree, and its focused
// field counted, every question answered at once by a fake accessibility interface (so this
// measures our own work per change, not the application's answers). One 15 s media tick:
// the audio and video pollers name what plays and the media sampler folds it into the open
// session, in the steady state where nothing starts or stops.

#include "Collection/AccessibilityCollector.h"
#include "Collection/AudioPoller.h"
#include "Collection/MediaSampler.h"
#include "Collection/VideoPoller.h"
#include "CollectionInfra/SessionTracker.h"
#include "Core/EventSink.h"
#include "Core/SessionMinuteSink.h"
#include "Platform/AccessibilityNames.h"
#include "Platform/LocalTimeZone.h"
#include "Platform/Testing/FakeAccessibility.h"
#include "Platform/Testing/FakeAudioHardware.h"
#include "Platform/Testing/FakePowerAssertions.h"
#include "Platform/Testing/FakeProcessTable.h"
#include "Platform/Testing/FakeRunningApplications.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {

using namespace larkvale;
namespace names = AccessibilityNames;

class DroppingSink final : public EventSink, public SessionMinuteSink {
public:
    void record(const Event&) noexcept override {}
    void record(const SessionMinute&) noexcept override {}
};

AccessibilityValue text(std::string value) {
    return {std::move(value)};
}

// A browser window: a toolbar, a tab group, a sidebar of 20 items, and the page two groups
// down; the focused element is the address field, so the page is found by the window search.
struct BrowserWindow {
    static constexpr std::int32_t pid = 700;

    BrowserWindow() {
        const auto application = FakeAccessibility::application(pid);
        const auto window = FakeAccessibility::element(pid, "window");
        const auto field = FakeAccessibility::element(pid, "toolbar/address");
        accessibility.set(application, names::focusedWindow, {window});
        accessibility.set(application, names::focusedUIElement, {field});
        accessibility.set(window, names::role, text("AXWindow"));
        accessibility.set(window, names::title, text("Inbox (3) - Mail"));
        accessibility.set(window, names::document, {AccessibilityURL{"about:blank"}});
        const auto toolbar = FakeAccessibility::element(pid, "toolbar");
        accessibility.addChild(window, toolbar, names::toolbarRole);
        accessibility.addChild(toolbar, field, names::textFieldRole);
        accessibility.set(field, names::numberOfCharacters, {std::int64_t{31}});
        accessibility.addChild(window, FakeAccessibility::element(pid, "tabs"),
                               names::tabGroupRole);
        const auto sidebar = FakeAccessibility::element(pid, "sidebar");
        accessibility.addChild(window, sidebar, names::listRole);
        for (int i = 0; i < 20; ++i) {
            accessibility.addChild(sidebar,
                                   FakeAccessibility::element(pid, "item" + std::to_string(i)),
                                   names::rowRole);
        }
        const auto content = FakeAccessibility::element(pid, "content");
        const auto split = FakeAccessibility::element(pid, "split");
        const auto page = FakeAccessibility::element(pid, "page");
        accessibility.addChild(window, content, names::groupRole);
        accessibility.addChild(content, split, names::groupRole);
        accessibility.addChild(split, page, names::webAreaRole);
        accessibility.set(page, names::url, text("https://mail.example.com/inbox"));
        collector.start();
    }

    ManualClock clock;
    FakeAccessibility accessibility{&clock};
    AccessibilityElements elements{accessibility, clock, 1};
    FocusInspector inspector{elements};
    AccessibilityCollector collector{accessibility, elements, inspector,
                                     [](SessionStartReason, const FocusFields&) {}};
    const RunningApplication browser{.processIdentifier = pid,
                                     .bundleIdentifier = "com.google.Chrome",
                                     .localizedName = "Google Chrome"};
};

void focusChange(benchmark::State& state) {
    BrowserWindow world;
    std::size_t questions = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.collector.follow(world.browser));
        questions = world.accessibility.log.calls().size();
        world.accessibility.log.clear();
    }
    state.counters["calls"] = static_cast<double>(questions);
}
BENCHMARK(focusChange);

struct MediaTick {
    MediaTick() {
        ::setenv("TZ", "Europe/Berlin", 1);
        applications.applications = {{.processIdentifier = 10, .localizedName = "Music"},
                                     {.processIdentifier = 20, .localizedName = "Firefox"},
                                     {.processIdentifier = 30, .localizedName = "Meet"}};
        processes.parents = {{21, 20}, {22, 20}, {31, 30}};
        audio.processes = {
            {.object = 1,
             .bundleIdentifier = "org.example.music",
             .processIdentifier = 10,
             .isRunningOutput = 1},
            {.object = 2, .processIdentifier = 21, .isRunningOutput = 1},
            {.object = 3, .processIdentifier = 22, .isRunningOutput = 1},
            {.object = 4,
             .bundleIdentifier = "org.example.meet",
             .processIdentifier = 31,
             .isRunningOutput = 1,
             .isRunningInput = 1},
            {.object = 5, .processIdentifier = 40},
            {.object = 6, .processIdentifier = 41},
        };
        assertions.held = {
            {22, {{.assertType = "PreventUserIdleDisplaySleep", .processName = "firefox"}}},
            {50, {{.assertType = "PreventUserIdleSystemSleep", .processName = "backup"}}}};
        sessions.focusChanged(FocusFields("Firefox", "Video", "video.example.com", std::nullopt),
                              SessionStartReason::appSwitch, clock.now());
    }

    ManualClock clock{dateFromUnixSeconds(1'717'200'000)};
    ManualMainQueue queue{clock};
    LocalTimeZone zone{queue};
    DroppingSink sink;
    AppSettings settings;
    FakeRunningApplications applications;
    FakeProcessTable processes;
    FakeAudioHardware audio;
    FakePowerAssertions assertions;
    ProcessNames names{applications, processes};
    PurposeTable purposes;
    SessionTracker sessions{"device", [this] { return settings; }, sink, sink, zone, queue};
    MediaSessionTracker media{[this] { return settings; }, sink, zone, queue};
    AudioPoller audioPoller{audio, names, media};
    VideoPoller videoPoller{assertions, names, media, [this] { return purposes; }};
    MediaSampler sampler{audioPoller.output(), videoPoller.confirmed(), sessions};
};

void mediaTick(benchmark::State& state) {
    MediaTick world;
    Date at = world.clock.now();
    for (auto _ : state) {
        at += std::chrono::seconds(15);
        world.audioPoller.poll(at);
        world.videoPoller.poll(at);
        world.sampler.poll(at);
        world.audio.log.clear();
        world.applications.log.clear();
        world.processes.log.clear();
        world.assertions.log.clear();
    }
    state.counters["playing"] = static_cast<double>(world.audioPoller.output().apps().size());
}
BENCHMARK(mediaTick);

} // namespace

BENCHMARK_MAIN();
