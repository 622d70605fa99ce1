#include "Platform/Linux/X11Workspace.h"

#include "Platform/AccessibilityNames.h"
#include "Platform/Linux/X11Applications.h"
#include "Platform/Linux/X11WindowAccessibility.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Support/TemporaryDirectory.h"
#include "X11Fixture.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <xcb/dpms.h>
#include <xcb/xcb.h>

namespace larkvale {

void PrintTo(const RunningApplication& application, std::ostream* out) {
    *out << "{pid " << application.processIdentifier << ", "
         << application.bundleIdentifier.value_or("(no id)") << ", "
         << application.localizedName.value_or("(no name)") << ", policy "
         << static_cast<int>(application.activationPolicy) << "}";
}

namespace {

using Support::TestClient;

class X11WorkspaceTest : public Support::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::filesystem::create_directories(data / "applications");
        // One client is known by its window class, the other by its entry's id alone.
        std::ofstream(data / "applications" / "org.example.Writer.desktop")
            << "[Desktop Entry]\nType=Application\nName=Example Writer\n"
               "StartupWMClass=LarkvaleWriter\nExec=writer\n";
        std::ofstream(data / "applications" / "larkvaleviewer.desktop")
            << "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer\n";
        applications = std::make_unique<X11Applications>(
            *connection, std::vector<std::filesystem::path>{data.path()},
            std::vector<std::string>{});
    }

    Support::TemporaryDirectory data;
    ManualClock clock;
    ManualMainQueue queue{clock};
    std::unique_ptr<X11Applications> applications;
};

TEST_F(X11WorkspaceTest, ActivatingAnotherClientsWindowAnnouncesItsApplicationOnce) {
    TestClient writer("writer", "LarkvaleWriter", 2);
    TestClient viewer("larkvaleViewer", "LarkvaleViewer", 1);
    TestClient unnamed("unnamed", "LarkvaleUnnamed", 1);
    for (const TestClient* client : {&writer, &viewer, &unnamed}) {
        waitUntilManaged(*client);
    }
    activate(viewer.window(0));
    X11Workspace workspace(*connection, *applications, queue);
    std::vector<WorkspaceNote> notes;
    workspace.addObserver(WorkspaceNotification::didActivateApplication,
                          [&](const WorkspaceNote& note) { notes.push_back(note); });

    activate(writer.window(0));
    ASSERT_TRUE(waitUntil([&] { return notes.size() == 1; }));
    const RunningApplication writerApplication{writer.pid(), "org.example.Writer", "Example Writer",
                                               ActivationPolicy::regular};
    EXPECT_EQ(notes[0].application, writerApplication);
    EXPECT_EQ(workspace.frontmostApplication(), writerApplication);

    // Another window of the same process is no activation.
    activate(writer.window(1));
    sync();
    EXPECT_EQ(notes.size(), 1u);
    activate(viewer.window(0));
    ASSERT_TRUE(waitUntil([&] { return notes.size() == 2; }));
    activate(unnamed.window(0));
    ASSERT_TRUE(waitUntil([&] { return notes.size() == 3; }));
    sync();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[1].application, (RunningApplication{viewer.pid(), "larkvaleviewer", "Viewer",
                                                        ActivationPolicy::regular}));
    // Without a desktop entry the window class names it.
    EXPECT_EQ(notes[2].application,
              (RunningApplication{unnamed.pid(), std::nullopt, "LarkvaleUnnamed",
                                  ActivationPolicy::regular}));
}

TEST_F(X11WorkspaceTest, SwitchesAfterTheWindowListChangedNameTheirApplications) {
    // A switch sends its reads for the windows listed at the switch before: windows that
    // came or went since must still be read right.
    auto writer = std::make_unique<TestClient>("writer", "LarkvaleWriter", 1);
    TestClient viewer("larkvaleViewer", "LarkvaleViewer", 1);
    waitUntilManaged(*writer);
    waitUntilManaged(viewer);
    activate(viewer.window(0));
    X11Workspace workspace(*connection, *applications, queue);
    std::vector<WorkspaceNote> notes;
    workspace.addObserver(WorkspaceNotification::didActivateApplication,
                          [&](const WorkspaceNote& note) { notes.push_back(note); });
    activate(writer->window(0));
    ASSERT_TRUE(waitUntil([&] { return notes.size() == 1; }));

    TestClient silent("silent", "LarkvaleSilent", 1, {"no-pid"});
    TestClient panel("panel", "LarkvalePanel", 1, {"skip-taskbar"});
    waitUntilManaged(silent);
    waitUntilManaged(panel);
    activate(silent.window(0));
    ASSERT_TRUE(waitUntil([&] { return notes.size() == 2; }));
    activate(panel.window(0));
    ASSERT_TRUE(waitUntil([&] { return notes.size() == 3; }));
    const pid_t gone = writer->pid();
    writer.reset();
    activate(viewer.window(0));
    ASSERT_TRUE(waitUntil([&] { return notes.size() == 4; }));
    // The server's record of a window that does not say, read along with the switch after.
    activate(silent.window(0));
    ASSERT_TRUE(waitUntil([&] { return notes.size() == 5; }));
    sync();

    std::vector<std::optional<RunningApplication>> heard;
    for (const WorkspaceNote& note : notes) {
        heard.push_back(note.application);
    }
    const RunningApplication silentApplication{silent.pid(), std::nullopt, "LarkvaleSilent",
                                               ActivationPolicy::regular};
    EXPECT_EQ(heard, (std::vector<std::optional<RunningApplication>>{
                         RunningApplication{gone, "org.example.Writer", "Example Writer",
                                            ActivationPolicy::regular},
                         silentApplication,
                         RunningApplication{panel.pid(), std::nullopt, "LarkvalePanel",
                                            ActivationPolicy::accessory},
                         RunningApplication{viewer.pid(), "larkvaleviewer", "Viewer",
                                            ActivationPolicy::regular},
                         silentApplication}));
}

// The toolkit's own connection hears the root's property changes anyway: taken from its
// event filters, a switch reaches the workspace while this connection no longer asks for
// them. A connection that does not hear them is refused.
TEST_F(X11WorkspaceTest, SwitchesAreHeardThroughTheToolkitsConnectionWhenItHearsTheRoot) {
    TestClient writer("writer", "LarkvaleWriter", 1);
    TestClient viewer("larkvaleViewer", "LarkvaleViewer", 1);
    waitUntilManaged(writer);
    waitUntilManaged(viewer);
    activate(viewer.window(0));
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> toolkit(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(toolkit.get()), 0);
    X11Workspace workspace(*connection, *applications, queue);
    std::vector<WorkspaceNote> notes;
    workspace.addObserver(WorkspaceNotification::didActivateApplication,
                          [&](const WorkspaceNote& note) { notes.push_back(note); });
    const auto asked = [&](xcb_connection_t* c) {
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, connection->root()),
                                            nullptr),
            &std::free);
        return reply ? reply->your_event_mask : 0;
    };
    EXPECT_FALSE(connection->hearRootPropertiesThrough(toolkit.get()));
    EXPECT_NE(asked(connection->connection()) & XCB_EVENT_MASK_PROPERTY_CHANGE, 0u);

    const std::uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(toolkit.get(), connection->root(), XCB_CW_EVENT_MASK, &rootMask);
    ASSERT_TRUE(connection->hearRootPropertiesThrough(toolkit.get()));
    EXPECT_EQ(asked(connection->connection()) & XCB_EVENT_MASK_PROPERTY_CHANGE, 0u);
    // The toolkit's events go through the event filters, as Qt's X11 platform hands them.
    QSocketNotifier readable(xcb_get_file_descriptor(toolkit.get()), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, [&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(toolkit.get())) {
            qintptr result = 0;
            QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", event,
                                                                    &result);
            std::free(event);
        }
    });
    activate(writer.window(0));
    ASSERT_TRUE(waitUntil([&] { return notes.size() == 1; }));
    activate(viewer.window(0));
    ASSERT_TRUE(waitUntil([&] { return notes.size() == 2; }));
    EXPECT_EQ(notes[0].application,
              (RunningApplication{writer.pid(), "org.example.Writer", "Example Writer",
                                  ActivationPolicy::regular}));
    EXPECT_EQ(notes[1].application, (RunningApplication{viewer.pid(), "larkvaleviewer", "Viewer",
                                                        ActivationPolicy::regular}));
}

TEST_F(X11WorkspaceTest, RunningApplicationsFollowTheWindowManagersListAndTaskbarState) {
    TestClient writer("writer", "LarkvaleWriter", 2);
    TestClient panel("panel", "LarkvalePanel", 1, {"skip-taskbar"});
    // Its process is known to the server even though its windows do not say.
    TestClient silent("silent", "LarkvaleSilent", 1, {"no-pid"});
    for (const TestClient* client : {&writer, &panel, &silent}) {
        waitUntilManaged(*client);
    }
    X11Workspace workspace(*connection, *applications, queue);

    std::vector<RunningApplication> ours;
    for (const RunningApplication& running : workspace.runningApplications()) {
        if (running.processIdentifier == writer.pid() || running.processIdentifier == panel.pid() ||
            running.processIdentifier == silent.pid()) {
            ours.push_back(running);
        }
    }
    const RunningApplication writerApplication{writer.pid(), "org.example.Writer", "Example Writer",
                                               ActivationPolicy::regular};
    const RunningApplication panelApplication{panel.pid(), std::nullopt, "LarkvalePanel",
                                              ActivationPolicy::accessory};
    const RunningApplication silentApplication{silent.pid(), std::nullopt, "LarkvaleSilent",
                                               ActivationPolicy::regular};
    EXPECT_EQ(ours, (std::vector{writerApplication, panelApplication, silentApplication}));
    EXPECT_EQ(applications->runningApplication(panel.pid()), panelApplication);
    EXPECT_EQ(applications->runningApplications("org.example.Writer"),
              std::vector{writerApplication});
    // A process without windows (this one) is no application.
    EXPECT_EQ(applications->runningApplication(static_cast<std::int32_t>(::getpid())),
              std::nullopt);
}

TEST_F(X11WorkspaceTest, AWindowOfThisProcessWithoutAClassYetIsNamedAsItsWindowsAre) {
    // A window just made by this process: no class and no _NET_WM_PID yet; the server knows
    // who made it. (A stale active-window id resolves to the process the same way.)
    xcb_connection_t* own = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(own), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(own)).data;
    const xcb_window_t window = xcb_generate_id(own);
    xcb_create_window(own, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));

    const auto unnamed = applications->ofWindow(window);
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->processIdentifier, static_cast<std::int32_t>(::getpid()));
    EXPECT_EQ(unnamed->localizedName, std::nullopt) << "no class said yet";
    applications->setOwnWindowClass({"larkvale", "Larkvale"});
    const auto named = applications->ofWindow(window);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->localizedName, "Larkvale");
    xcb_disconnect(own);
}

TEST_F(X11WorkspaceTest, FocusedWindowAndTitleChangesReachOnlyTheirRegistrations) {
    TestClient writer("writer", "LarkvaleWriter", 2);
    TestClient viewer("viewer", "LarkvaleViewer", 1);
    waitUntilManaged(writer);
    waitUntilManaged(viewer);
    activate(writer.window(0));
    X11WindowAccessibility accessibility(*connection, *applications);
    const AccessibilityElement application = accessibility.applicationElement(writer.pid());
    const AccessibilityElement first =
        X11WindowAccessibility::windowElement(writer.pid(), writer.window(0));
    const AccessibilityElement second =
        X11WindowAccessibility::windowElement(writer.pid(), writer.window(1));
    EXPECT_EQ(accessibility.copyAttributeValue(application, AccessibilityNames::focusedWindow),
              AccessibilityResult<AccessibilityValue>{AccessibilityValue{first}});
    EXPECT_EQ(accessibility.copyAttributeValue(first, AccessibilityNames::title),
              AccessibilityResult<AccessibilityValue>{
                  AccessibilityValue{std::string("LarkvaleWriter 0")}});
    EXPECT_EQ(accessibility.copyAttributeValue(first, AccessibilityNames::focusedUIElement).error,
              AccessibilityError::attributeUnsupported);

    std::vector<std::pair<AccessibilityElement, std::string>> heard;
    auto observer = accessibility.createObserver(
        writer.pid(), [&](const AccessibilityElement& element, const std::string& name) {
            heard.emplace_back(element, name);
        });
    ASSERT_TRUE(observer);
    EXPECT_EQ(observer->addNotification(application, AccessibilityNames::focusedWindowChanged),
              AccessibilityError::success);
    EXPECT_EQ(observer->addNotification(first, AccessibilityNames::titleChanged),
              AccessibilityError::success);
    EXPECT_EQ(observer->addNotification(second, AccessibilityNames::titleChanged),
              AccessibilityError::success);

    // Another application's window is not this application's focused window.
    activate(viewer.window(0));
    activate(writer.window(1));
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    writer.command("title 1 Draft – ünïcode");
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard[0], std::pair(second, std::string(AccessibilityNames::focusedWindowChanged)));
    EXPECT_EQ(heard[1], std::pair(second, std::string(AccessibilityNames::titleChanged)));
    EXPECT_EQ(accessibility.copyAttributeValue(second, AccessibilityNames::title),
              AccessibilityResult<AccessibilityValue>{
                  AccessibilityValue{std::string("Draft – ünïcode")}});

    // A removed registration hears nothing, while the other still does.
    EXPECT_EQ(observer->removeNotification(first, AccessibilityNames::titleChanged),
              AccessibilityError::success);
    writer.command("title 0 unheard");
    writer.command("title 1 heard");
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 3; }));
    sync();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].first, second);

    // Destroying the observer ends every registration.
    observer.reset();
    writer.command("title 1 after");
    sync();
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(X11WorkspaceTest, DisplaySleepIsPolledOnItsOwnTimerWhileObserved) {
    X11Workspace workspace(*connection, *applications, queue, Seconds(5));
    EXPECT_EQ(queue.activeTimerCount(), 0u);
    std::vector<WorkspaceNotification> heard;
    const auto record = [&](const WorkspaceNote& note) { heard.push_back(note.name); };
    const ObserverToken sleep =
        workspace.addObserver(WorkspaceNotification::screensDidSleep, record);
    const ObserverToken wake = workspace.addObserver(WorkspaceNotification::screensDidWake, record);
    const std::vector<ManualMainQueue::RepeatingTimer> polling{{Seconds(5), Seconds(1)}};
    EXPECT_EQ(queue.repeatingTimers(), polling);

    // Xvfb has no DPMS: its displays never sleep. A server that has display power states
    // is driven through both transitions.
    xcb_connection_t* c = connection->connection();
    const bool hasDpms = connection->hasExtension(&xcb_dpms_id);
    const std::unique_ptr<xcb_dpms_capable_reply_t, decltype(&std::free)> capable(
        hasDpms ? xcb_dpms_capable_reply(c, xcb_dpms_capable(c), nullptr) : nullptr, &std::free);
    std::vector<WorkspaceNotification> expected;
    if (capable && capable->capable != 0) {
        xcb_dpms_enable(c);
        xcb_dpms_force_level(c, XCB_DPMS_DPMS_MODE_OFF);
        sync();
        queue.advance(Seconds(4));
        EXPECT_TRUE(heard.empty()) << "polled before its interval";
        queue.advance(Seconds(1));
        xcb_dpms_force_level(c, XCB_DPMS_DPMS_MODE_ON);
        sync();
        expected = {WorkspaceNotification::screensDidSleep, WorkspaceNotification::screensDidWake};
    }
    queue.advance(Seconds(10));
    EXPECT_EQ(heard, expected);

    // Nobody listening: no polling at all.
    workspace.removeObserver(sleep);
    EXPECT_EQ(queue.activeTimerCount(), 1u);
    workspace.removeObserver(wake);
    EXPECT_EQ(queue.activeTimerCount(), 0u);
}

} // namespace
} // namespace larkvale
