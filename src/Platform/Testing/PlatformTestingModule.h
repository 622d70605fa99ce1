#pragma once

#include <array>
#include <string_view>

namespace larkvale::PlatformTestingModule {

inline constexpr std::string_view name = "PlatformTesting";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "ManualClock: a clock tests set and advance",
    "ManualMainQueue: a main queue on virtual time; advance(seconds) fires due timers in "
    "time order and runs posted work",
    "InlineBackgroundTasks, ThreadBackgroundTasks: background work inline or on real "
    "threads, with waitUntilIdle()",
    "QueuedBackgroundTasks: background work that waits until the test runs it (runNext, runAll)",
    "ScopedLocale: puts the whole process in another locale until destroyed",
    "InMemoryCredentialStore: a credential store in memory whose reads, saves and removals "
    "can be made to fail",
    "RecordingBrowserOpener: records the addresses it is asked to open; can play a desktop "
    "without a browser",
    "ScriptedSaveDialog, RecordingDesktop, FakeApplicationLifecycle: a save dialog the test "
    "answers, a desktop recording the folders and panels it shows, an application the test "
    "activates",
    "QueuedBackgroundTasks: background work held until the test runs it",
    "ManualNetworkAvailability: a network the test takes offline and back",
    "ManualContinuousTimers: continuous timers on a manual main queue, recording each delay",
    "CallLog: what a fake port was asked, in order, and which calls fail",
    "FakeWorkspace, FakeRunningApplications, FakePresenceCenter, FakeAccessibility, "
    "FakeInputCounters, FakeAudioHardware, FakePowerAssertions, FakeProcessTable: desktop "
    "ports the test scripts, with call logs and failures on request",
});

} // namespace larkvale::PlatformTestingModule
