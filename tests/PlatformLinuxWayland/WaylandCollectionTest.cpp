#include "Collection/AccessibilityStatus.h"
#include "Support/EventLoop.h"
#include "Collection/ActivityLogger.h"
#include "CollectionInfra/EventRecorder.h"
#include "Core/Testing/InMemoryEventStore.h"
#include "Platform/Linux/KWinScriptToplevels.h"
#include "Platform/Linux/ProcfsProcessTable.h"
#include "Platform/Linux/SessionToplevels.h"
#include "Platform/Linux/WaylandDesktop.h"
#include "Platform/Testing/FakeAudioHardware.h"
#include "Platform/Testing/FakeInputCounters.h"
#include "Platform/Testing/FakePowerAssertions.h"
#include "Platform/Testing/FakePresenceCenter.h"
#include "Support/CollectionRig.h"
#include "WaylandFixture.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <set>

namespace larkvale {
namespace {

using Support::Compositor;
using Support::WaylandClient;

// Live collection over each compositor's own source of toplevels: what the user activates
// and retitles becomes the logger's focus events, named after the desktop entries.
class WaylandCollectionTest : public Support::WaylandTest {
protected:
    void SetUp() override {
        WaylandTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        names = std::make_unique<DesktopEntryNames>(
            std::vector<std::filesystem::path>{dataDirectory()}, std::vector<std::string>{});
    }

    // The source the session picks for this compositor; GNOME's with the desktop's
    // accessibility on, as a user who agreed has it.
    const Toplevels* openSource(bool accessibilityOn = true) {
        if (compositor() == Compositor::mutter) {
            setAccessibility(accessibilityOn);
        }
        const auto family = compositor() == Compositor::kwin     ? DisplaySession::Desktop::kde
                            : compositor() == Compositor::mutter ? DisplaySession::Desktop::gnome
                                                                 : DisplaySession::Desktop::wlroots;
        const char* display = std::getenv("DISPLAY");
        source = SessionToplevels::open(
            *connection, QDBusConnection::sessionBus(), accessibility,
            {family, display != nullptr ? display : "", {dataDirectory()}, {}});
        return source ? &source->toplevels() : nullptr;
    }

    void startLogger(const Toplevels& toplevels,
                     WaylandDesktop::Permission permission = WaylandDesktop::Permission()) {
        desktop = std::make_unique<WaylandDesktop>(toplevels, *names, permission);
        logger = std::make_unique<ActivityLogger>(
            recorder, rig.journal, rig.settingsProvider(), [] { return PurposeTable{}; },
            "device-1",
            DesktopPorts{*desktop, *desktop, presence, *desktop, counters, audio, powerAssertions,
                         processes},
            rig.clock, rig.queue, rig.zone);
        stored = recorder.eventPublisher().connect(
            [this](const Event& event) { rig.journal.record(event); });
        logger->start();
    }

    void TearDown() override {
        if (logger) {
            logger->stop();
        }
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

    // What was recorded, for a failure message.
    std::string journal() const {
        std::string text;
        for (const std::string& line : rig.journal.lines()) {
            text += line + "\n";
        }
        return text;
    }

    // The source's windows and which is active, for a failure message.
    static std::string described(const Toplevels& toplevels) {
        std::string text = "active: ";
        text += toplevels.active() ? toplevels.active()->appId : "none";
        for (const Toplevel& toplevel : toplevels.all()) {
            text += "; " + toplevel.appId + " \"" + toplevel.title + "\"";
        }
        return text;
    }

    static bool hasToplevel(const Toplevels& toplevels, const std::string& appId) {
        for (const Toplevel& toplevel : toplevels.all()) {
            if (toplevel.appId == appId) {
                return true;
            }
        }
        return false;
    }

    Support::CollectionRig rig;
    InMemoryEventStore store;
    EventRecorder recorder{rig.settingsProvider(), store, rig.queue};
    FakePresenceCenter presence;
    FakeInputCounters counters;
    FakeAudioHardware audio;
    FakePowerAssertions powerAssertions;
    ProcfsProcessTable processes;
    std::unique_ptr<DesktopEntryNames> names;
    AccessibilitySwitch accessibility{QDBusConnection::sessionBus()};
    std::unique_ptr<SessionToplevels> source;
    std::unique_ptr<WaylandDesktop> desktop;
    std::unique_ptr<ActivityLogger> logger;
    Connection stored;
};

TEST_F(WaylandCollectionTest, ActivationsAndTitleChangesOfTwoClientsBecomeTheirFocusEvents) {
    const Toplevels* toplevels = openSource();
    ASSERT_NE(toplevels, nullptr) << "the compositor offers no source of toplevels";
    // foot stops with a floating-point exception on KWin's virtual output (a second Qt
    // window there), and has no accessibility tree for GNOME's source (a GTK dialog there).
    const bool withTerminal = compositor() == Compositor::sway;
    auto first = shown(withTerminal ? WaylandClient::terminal("larkvale-terminal", "Shell")
                       : compositor() == Compositor::mutter
                           ? WaylandClient::dialog("larkvale-viewer", "Overview")
                           : WaylandClient::window("larkvale-viewer", "Overview"));
    auto second = shown(WaylandClient::window("larkvale-editor", "Chapter one"));
    // The accessibility bus tells of a window once it is activated; the others list every
    // window as soon as it is mapped.
    if (compositor() != Compositor::mutter) {
        ASSERT_TRUE(waitUntil([&] {
            return hasToplevel(*toplevels, first->appId()) &&
                   hasToplevel(*toplevels, second->appId());
        }));
    }
    activate(*first);
    ASSERT_TRUE(waitUntil([&] {
        return toplevels->active() && toplevels->active()->appId == first->appId();
    })) << described(*toplevels)
        << "; says active: the first " << first->isActive().value_or(false) << ", the second "
        << second->isShown();
    startLogger(*toplevels);

    activate(*second);
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 2; })) << journal();
    activate(*first);
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 3; })) << journal();
    activate(*second);
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 4; })) << journal();
    second->command("title Chapter two");
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 5; })) << journal();

    const std::string firstName = withTerminal ? "Larkvale Terminal" : "Larkvale Viewer";
    EXPECT_EQ(sessionStarts(), (std::vector<std::string>{
                                   "session_start logging_started " + firstName,
                                   "session_start app_switch Larkvale Editor",
                                   "session_start app_switch " + firstName,
                                   "session_start app_switch Larkvale Editor",
                                   "session_start title_change Larkvale Editor",
                               }));
    ASSERT_TRUE(logger->currentFocus().value());
    EXPECT_EQ(logger->currentFocus().value()->title, "Chapter two");
}

// GNOME's own source sees native windows only; Xwayland's windows come from the X server
// Mutter runs for them, and the focus moves between the two kinds both ways.
TEST_F(WaylandCollectionTest, X11WindowsUnderXwaylandAreFollowedBesideNativeOnes) {
    const Toplevels* toplevels = openSource();
    ASSERT_NE(toplevels, nullptr) << "the compositor offers no source of toplevels";
    ASSERT_EQ(source->source(), "accessibility+x11") << "no Xwayland display to follow";
    // Each window takes the focus as it appears: no key press races a window still mapping.
    const auto activeIs = [&](const WaylandClient& client) {
        return waitUntil(
            [&] { return toplevels->active() && toplevels->active()->appId == client.appId(); });
    };
    auto terminal =
        shown(WaylandClient::window("larkvale-terminal", "Shell", WaylandClient::Display::x11));
    ASSERT_TRUE(activeIs(*terminal));
    auto viewer = shown(WaylandClient::dialog("larkvale-viewer", "Overview"));
    // A busy Mutter may leave the focus with the terminal; the user would then click.
    if (!processEventsUntil([&] { return viewer->isActive().value_or(false); },
                            std::chrono::seconds(5))) {
        activate(*viewer);
    }
    ASSERT_TRUE(activeIs(*viewer)) << described(*toplevels) << "; the dialog says it is active: "
                                   << viewer->isActive().value_or(false);
    startLogger(*toplevels);

    activate(*terminal);
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 2; })) << journal();
    terminal->command("title Shell two");
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 3; })) << journal();
    activate(*viewer);
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 4; })) << journal();
    activate(*terminal);
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 5; })) << journal();

    EXPECT_EQ(sessionStarts(), (std::vector<std::string>{
                                   "session_start logging_started Larkvale Viewer",
                                   "session_start app_switch Larkvale Terminal",
                                   "session_start title_change Larkvale Terminal",
                                   "session_start app_switch Larkvale Viewer",
                                   "session_start app_switch Larkvale Terminal",
                               }));
    ASSERT_TRUE(logger->currentFocus().value());
    EXPECT_EQ(logger->currentFocus().value()->title, "Shell two");
}

// The user says yes at once.
class YesConsent final : public AccessibilityConsent {
public:
    void ask(Answer answer) override {
        ++asked;
        answer(true);
    }
    int asked = 0;
};

// GNOME's windows are read through the desktop's accessibility switch, which is the user's
// permission: nothing is followed before their yes, and nothing once it is switched off.
class GnomeAccessibilitySource : public WaylandCollectionTest {
protected:
    // The events the source asked applications to send, as the accessibility registry
    // holds them: applications send nothing no one asked for.
    static std::set<std::string> eventsAsked() {
        const QDBusConnection source(QStringLiteral("larkvale-accessibility-toplevels"));
        const QDBusMessage reply = QDBusConnection(source).call(
            QDBusMessage::createMethodCall("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                           "org.a11y.atspi.Registry", "GetRegisteredEvents"));
        std::set<std::string> asked;
        const auto argument = qvariant_cast<QDBusArgument>(reply.arguments().value(0));
        argument.beginArray();
        while (!argument.atEnd()) {
            QString listener;
            QString event;
            argument.beginStructure();
            argument >> listener >> event;
            argument.endStructure();
            if (listener == source.baseService()) {
                asked.insert(event.toStdString());
            }
        }
        argument.endArray();
        return asked;
    }
};

TEST_F(GnomeAccessibilitySource, NativeWindowsAreFollowedOnlyWhileAccessibilityIsOn) {
    const Toplevels* toplevels = openSource(false);
    ASSERT_NE(toplevels, nullptr) << "no accessibility bus";
    ASSERT_TRUE(source->needsAccessibility());
    YesConsent consent;
    startLogger(*toplevels, {&accessibility, &consent});
    AccessibilityStatus status(*desktop);
    int trustChanges = 0;
    const Connection trust = status.changed().connect([&] { ++trustChanges; });
    EXPECT_FALSE(status.isTrusted()) << "Settings would not say it needs accessibility";

    auto viewer = shown(WaylandClient::dialog("larkvale-viewer", "Overview"));
    auto editor = shown(WaylandClient::window("larkvale-editor", "Chapter one"));
    activate(*viewer);
    activate(*editor);
    EXPECT_EQ(eventsAsked(), std::set<std::string>{});
    EXPECT_TRUE(toplevels->all().empty());
    EXPECT_TRUE(sessionStarts().empty()) << "followed before the user's yes:\n" << journal();

    // The user's yes switches it on, and the window in front is followed at once.
    status.promptIfNeeded();
    EXPECT_EQ(consent.asked, 1);
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 1; })) << journal();
    // (as the registry writes their names)
    EXPECT_EQ(eventsAsked(), (std::set<std::string>{"Object:PropertyChange:AccessibleName",
                                                    "Window:Activate:", "Window:Deactivate:"}));
    EXPECT_TRUE(status.isTrusted());
    EXPECT_EQ(trustChanges, 1);
    activate(*viewer);
    ASSERT_TRUE(waitUntil([&] { return sessionStarts().size() == 2; })) << journal();

    // Switched off in the desktop's settings: every window is forgotten, none is heard.
    setAccessibility(false);
    ASSERT_TRUE(waitUntil(
        [&] { return !status.isTrusted() && toplevels->all().empty() && eventsAsked().empty(); }));
    EXPECT_EQ(trustChanges, 2);
    activate(*editor);
    activate(*viewer);
    EXPECT_TRUE(toplevels->all().empty());
    EXPECT_EQ(sessionStarts(), (std::vector<std::string>{
                                   "session_start app_switch Larkvale Editor",
                                   "session_start app_switch Larkvale Viewer",
                               }));
}

} // namespace
} // namespace larkvale

namespace larkvale {
namespace {

// KWin reports windows by calling an object of ours on the session bus, which anyone on
// the bus can call: only KWin's own connection is heard.
class KWinScriptSource : public Support::WaylandTest {};

TEST_F(KWinScriptSource, ACallNotFromKWinIsRefusedAndChangesNothing) {
    auto source = KWinScriptToplevels::create(QDBusConnection::sessionBus());
    ASSERT_TRUE(source) << "KWin took no script";
    auto editor = WaylandClient::window("larkvale-editor", "Chapter one");
    ASSERT_TRUE(waitUntil([&] {
        const auto active = source->toplevels().active();
        return active && active->appId == "larkvale-editor";
    }));
    const auto before = source->toplevels().all();

    auto stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                  QStringLiteral("larkvale-test-stranger"));
    const QString service = QDBusConnection::sessionBus().baseService();
    const QString path = QStringLiteral("/org/larkvale/KWinToplevels");
    const QString interface = QStringLiteral("org.larkvale.KWinToplevels");
    std::vector<QDBusMessage> calls;
    calls.push_back(QDBusMessage::createMethodCall(service, path, interface, "windowActivated"));
    calls.back() << "99"
                 << "org.example.Spoof"
                 << "Spoofed"
                 << "1";
    calls.push_back(QDBusMessage::createMethodCall(service, path, interface, "windowChanged"));
    calls.back() << before.front().appId.c_str() << "org.example.Spoof"
                 << "Spoofed"
                 << "1";
    calls.push_back(QDBusMessage::createMethodCall(service, path, interface, "windowClosed"));
    calls.back() << "1";
    for (const QDBusMessage& call : calls) {
        // Answered by this very process: the reply is awaited with the event loop running.
        QDBusPendingCall pending = stranger.asyncCall(call);
        ASSERT_TRUE(waitUntil([&] { return pending.isFinished(); }));
        EXPECT_EQ(pending.error().type(), QDBusError::AccessDenied) << call.member().toStdString();
    }
    EXPECT_EQ(source->toplevels().all(), before);
    ASSERT_TRUE(source->toplevels().active());
    EXPECT_EQ(source->toplevels().active()->appId, "larkvale-editor");
    QDBusConnection::disconnectFromBus(QStringLiteral("larkvale-test-stranger"));
}

} // namespace
} // namespace larkvale
