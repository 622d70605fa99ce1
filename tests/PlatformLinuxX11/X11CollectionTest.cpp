#include "Collection/ActivityLogger.h"
#include "CollectionInfra/EventRecorder.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Platform/Linux/ProcfsProcessTable.h"
#include "Platform/Linux/X11Applications.h"
#include "Platform/Linux/X11InputCounters.h"
#include "Platform/Linux/X11WindowAccessibility.h"
#include "Platform/Linux/X11Workspace.h"
#include "Platform/Testing/FakeAudioHardware.h"
#include "Platform/Testing/FakePowerAssertions.h"
#include "Platform/Testing/FakePresenceCenter.h"
#include "Support/CollectionRig.h"
#include "X11Fixture.h"

namespace larkvale {
namespace {

using Support::TestClient;

// Live collection over the X11 adapters: what the user does on the display becomes the
// logger's focus events. Presence, audio and video are not X11's and stay fakes.
class X11CollectionTest : public Support::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        applications = std::make_unique<X11Applications>(
            *connection, std::vector<std::filesystem::path>{}, std::vector<std::string>{});
        workspace = std::make_unique<X11Workspace>(*connection, *applications, rig.queue);
        accessibility = std::make_unique<X11WindowAccessibility>(*connection, *applications);
        counters = std::make_unique<X11InputCounters>(*connection);
        logger = std::make_unique<ActivityLogger>(
            recorder, rig.journal, rig.settingsProvider(), [] { return PurposeTable{}; },
            "device-1",
            DesktopPorts{*workspace, *applications, presence, *accessibility, *counters, audio,
                         powerAssertions, processes},
            rig.clock, rig.queue, rig.zone);
        stored = recorder.eventPublisher().connect(
            [this](const Event& event) { rig.journal.record(event); });
    }

    void TearDown() override {
        if (logger) {
            logger->stop();
        }
        X11Test::TearDown();
    }

    std::vector<std::string> sessionStarts() const {
        std::vector<std::string> starts;
        for (const std::string& line : rig.journal.lines()) {
            if (line.starts_with("session_start")) {
                starts.push_back(line);
            }
        }
        return starts;
    }

    Support::CollectionRig rig;
    InMemoryEventStore store;
    EventRecorder recorder{rig.settingsProvider(), store, rig.queue};
    FakePresenceCenter presence;
    FakeAudioHardware audio;
    FakePowerAssertions powerAssertions;
    ProcfsProcessTable processes;
    std::unique_ptr<X11Applications> applications;
    std::unique_ptr<X11Workspace> workspace;
    std::unique_ptr<X11WindowAccessibility> accessibility;
    std::unique_ptr<X11InputCounters> counters;
    std::unique_ptr<ActivityLogger> logger;
    Connection stored;
};

TEST_F(X11CollectionTest, SwitchesBetweenClientsWindowsAndTitlesBecomeTheirFocusEvents) {
    TestClient editor("editor", "LarkvaleEditor", 2);
    TestClient viewer("viewer", "LarkvaleViewer", 1);
    waitUntilManaged(editor);
    waitUntilManaged(viewer);
    activate(editor.window(0));
    logger->start();

    activate(viewer.window(0));
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 2; }));
    activate(editor.window(0));
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 3; }));
    activate(editor.window(1));
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 4; }));
    editor.command("title 1 Chapter two");
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 5; }));
    sync();

    EXPECT_EQ(sessionStarts(), (std::vector<std::string>{
                                   "session_start logging_started LarkvaleEditor",
                                   "session_start app_switch LarkvaleViewer",
                                   "session_start app_switch LarkvaleEditor",
                                   "session_start window_switch LarkvaleEditor",
                                   "session_start title_change LarkvaleEditor",
                               }));
    ASSERT_TRUE(logger->currentFocus().value());
    EXPECT_EQ(logger->currentFocus().value()->title, "Chapter two");
}

} // namespace
} // namespace larkvale
