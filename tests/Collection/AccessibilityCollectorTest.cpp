#include "Collection/AccessibilityCollector.h"

#include "AccessibilityValues.h"
#include "Collection/AccessibilityStatus.h"
#include "Platform/AccessibilityNames.h"
#include "Platform/Testing/FakeAccessibility.h"
#include "Platform/Testing/ManualClock.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace larkvale {
namespace {

namespace names = AccessibilityNames;

constexpr std::int32_t ownPid = 4242;

class AccessibilityCollectorTest : public ::testing::Test {
protected:
    AccessibilityCollectorTest() {
        accessibility.setMessagingTimeout(Seconds{1.0});
        collector.start();
    }

    /// An application whose focused window is `window`, titled `title`, with a focused text
    /// field holding `characters`.
    RunningApplication app(std::int32_t pid, const std::string& name, const std::string& window,
                           const std::string& title, std::int64_t characters = 0) {
        const auto application = FakeAccessibility::application(pid);
        const auto windowElement = FakeAccessibility::element(pid, window);
        const auto field = FakeAccessibility::element(pid, window + "/field");
        accessibility.set(application, names::focusedWindow, {windowElement});
        accessibility.set(application, names::focusedUIElement, {field});
        accessibility.set(windowElement, names::title, textValue(title));
        accessibility.set(field, names::role, textValue("AXTextField"));
        accessibility.set(field, names::numberOfCharacters, {characters});
        return {.processIdentifier = pid, .localizedName = name};
    }

    /// Each registration's element and name, with how often it was added and removed.
    std::map<std::string, std::pair<int, int>> registrationBalance() const {
        std::map<std::string, std::pair<int, int>> balance;
        for (const std::string& call : accessibility.log.calls()) {
            if (call.starts_with("addNotification ")) {
                ++balance[call.substr(16)].first;
            } else if (call.starts_with("removeNotification ")) {
                ++balance[call.substr(19)].second;
            }
        }
        return balance;
    }

    ManualClock clock;
    FakeAccessibility accessibility{&clock};
    AccessibilityElements elements{accessibility, clock, ownPid};
    FocusInspector inspector{elements};
    std::vector<std::pair<SessionStartReason, FocusFields>> reported;
    AccessibilityCollector collector{accessibility, elements, inspector,
                                     [this](SessionStartReason reason, const FocusFields& focus) {
                                         reported.emplace_back(reason, focus);
                                     }};
};

TEST_F(AccessibilityCollectorTest, FollowingReadsTheFocusedWindowAndElement) {
    const auto snapshot = collector.follow(app(10, "Editor", "w1", "Draft", 42));

    EXPECT_EQ(snapshot, FocusSnapshot({.app = "Editor",
                                       .title = "Draft",
                                       .role = FocusedRole::text,
                                       .characterCount = 42,
                                       .elementGeneration = 1}));
    EXPECT_EQ(collector.currentSnapshot(), snapshot);
    EXPECT_TRUE(reported.empty());
}

TEST_F(AccessibilityCollectorTest, RegistrationsAreRemovedFromTheElementsTheyWereAddedTo) {
    const auto editor = app(10, "Editor", "w1", "Draft");
    collector.follow(editor);
    const auto second = FakeAccessibility::element(10, "w2");
    accessibility.set(second, names::title, textValue("Notes"));
    accessibility.post(FakeAccessibility::application(10), names::focusedWindowChanged, second);
    collector.follow(app(11, "Browser", "b1", "Start"));
    collector.follow(editor);
    collector.stop();

    const auto balance = registrationBalance();
    EXPECT_EQ(balance.at("10:w1 AXTitleChanged"), std::pair(2, 2));
    EXPECT_EQ(balance.at("10:w2 AXTitleChanged"), std::pair(1, 1));
    EXPECT_EQ(balance.at("10:application AXFocusedWindowChanged"), std::pair(2, 2));
    for (const auto& [registration, counts] : balance) {
        EXPECT_EQ(counts.first, counts.second) << registration;
    }
    EXPECT_TRUE(accessibility.registrations().empty());
    EXPECT_EQ(accessibility.observerCount(), 0u);
    // The observer goes only after its registrations.
    EXPECT_EQ(accessibility.log.calls().back(), "destroyObserver 10");
}

TEST_F(AccessibilityCollectorTest, WindowSwitchesAndTitleChangesAreReported) {
    collector.follow(app(10, "Editor", "w1", "Draft"));
    const auto w1 = FakeAccessibility::element(10, "w1");
    const auto w2 = FakeAccessibility::element(10, "w2");
    accessibility.set(w2, names::title, textValue("Other"));
    accessibility.set(w2, names::document, {AccessibilityURL{"file:///home/u/doc/b.txt"}});
    accessibility.set(FakeAccessibility::application(10), names::focusedUIElement, {w2});
    accessibility.set(w2, names::role, textValue("AXWindow"));

    accessibility.post(FakeAccessibility::application(10), names::focusedWindowChanged, w2);
    accessibility.set(w2, names::title, textValue("Other *"));
    accessibility.post(w2, names::titleChanged, w2);
    // The old window's title is no longer watched.
    accessibility.post(w1, names::titleChanged, w1);

    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].first, SessionStartReason::windowSwitch);
    EXPECT_EQ(reported[0].second, FocusFields("Editor", "Other", std::nullopt, "doc/b.txt"));
    EXPECT_EQ(reported[1].first, SessionStartReason::titleChange);
    EXPECT_EQ(reported[1].second, FocusFields("Editor", "Other *", std::nullopt, "doc/b.txt"));
    // The window took focus from the field: a new element, now content.
    EXPECT_EQ(collector.currentSnapshot().role, FocusedRole::content);
    EXPECT_EQ(collector.currentSnapshot().elementGeneration, 2);
}

TEST_F(AccessibilityCollectorTest, TheSameElementFocusedAgainChangesNothing) {
    collector.follow(app(10, "Editor", "w1", "Draft", 5));
    const auto before = collector.currentSnapshot();
    accessibility.post(FakeAccessibility::application(10), names::focusedUIElementChanged,
                       FakeAccessibility::element(10, "w1/field"));
    EXPECT_EQ(collector.currentSnapshot(), before);

    const auto button = FakeAccessibility::element(10, "button");
    accessibility.set(button, names::role, textValue("AXButton"));
    accessibility.post(FakeAccessibility::application(10), names::focusedUIElementChanged, button);
    EXPECT_EQ(collector.currentSnapshot().role, FocusedRole::control);
    EXPECT_EQ(collector.currentSnapshot().characterCount, std::nullopt);
    EXPECT_EQ(collector.currentSnapshot().elementGeneration, before.elementGeneration + 1);
    // Only text elements are counted again.
    EXPECT_EQ(collector.refreshCharacterCount(), std::nullopt);
    EXPECT_TRUE(reported.empty());
}

TEST_F(AccessibilityCollectorTest, StoppedOrUntrustedItOnlyNamesTheApplication) {
    collector.stop();
    EXPECT_EQ(collector.currentSnapshot(), FocusSnapshot());
    const auto editor = app(10, "Editor", "w1", "Draft");
    EXPECT_EQ(collector.follow(editor), FocusSnapshot({.app = "Editor", .elementGeneration = 1}));

    collector.start();
    accessibility.trusted = false;
    EXPECT_EQ(collector.follow(editor), FocusSnapshot({.app = "Editor", .elementGeneration = 2}));
    // An empty name is taken as it is, and is no name.
    EXPECT_EQ(
        collector
            .follow(
                {.processIdentifier = 12, .bundleIdentifier = "org.example.x", .localizedName = ""})
            .app,
        std::nullopt);
    EXPECT_EQ(accessibility.log.count("createObserver"), 0u);
}

TEST_F(AccessibilityCollectorTest, OurOwnProcessIsNeverAsked) {
    app(ownPid, "Larkvale", "main", "Activity");
    const auto snapshot =
        collector.follow({.processIdentifier = ownPid, .localizedName = "Larkvale"});

    EXPECT_EQ(snapshot, FocusSnapshot({.app = "Larkvale", .elementGeneration = 1}));
    for (const std::string& call : accessibility.log.calls()) {
        EXPECT_EQ(call.find(std::to_string(ownPid)), std::string::npos) << call;
    }
}

TEST_F(AccessibilityCollectorTest, AnUnresponsiveApplicationIsAskedUntilItsFirstTimeOut) {
    const auto frozen = app(10, "Frozen", "w1", "Draft", 5);
    accessibility.unresponsiveProcesses.insert(10);
    const Date before = clock.now();

    const auto snapshot = collector.follow(frozen);
    EXPECT_EQ(snapshot, FocusSnapshot({.app = "Frozen", .elementGeneration = 1}));
    EXPECT_EQ(clock.now() - before, std::chrono::seconds(1));

    // Its later notices get one question each, not one per attribute.
    accessibility.unresponsiveProcesses.clear();
    collector.follow(frozen);
    accessibility.unresponsiveProcesses.insert(10);
    const Date again = clock.now();
    accessibility.post(FakeAccessibility::application(10), names::focusedWindowChanged,
                       FakeAccessibility::element(10, "w1"));
    EXPECT_EQ(clock.now() - again, std::chrono::seconds(1));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].second.app, "Frozen");
    // Nor is it asked for a character count until focus changes.
    const auto asked = accessibility.log.calls().size();
    EXPECT_EQ(collector.refreshCharacterCount(), std::nullopt);
    EXPECT_EQ(accessibility.log.calls().size(), asked);
}

TEST_F(AccessibilityCollectorTest,
       ASlowApplicationIsAskedForAQuarterSecondAndWhatWasLearnedIsKept) {
    const auto slow = app(10, "Slow", "w1", "Draft", 5);
    accessibility.answerTime = Seconds{0.1};
    const Date before = clock.now();

    const auto snapshot = collector.follow(slow);

    // Two registrations and the focused window were asked; the budget ended there.
    EXPECT_EQ(clock.now() - before, std::chrono::milliseconds(300));
    EXPECT_EQ(snapshot.app, "Slow");
    EXPECT_EQ(snapshot.title, std::nullopt);
    EXPECT_EQ(accessibility.log.count("copyAttributeValue 10:application AXFocusedWindow"), 1u);
    // The next five-second count gets a budget of its own.
    EXPECT_EQ(collector.refreshCharacterCount(), std::nullopt);
}

TEST_F(AccessibilityCollectorTest, APasswordFieldCountsNoCharacters) {
    const auto login = app(10, "Login", "w1", "Sign in", 8);
    accessibility.set(FakeAccessibility::element(10, "w1/field"), names::subrole,
                      textValue("AXSecureTextField"));
    const auto snapshot = collector.follow(login);
    EXPECT_EQ(snapshot.role, FocusedRole::content);
    EXPECT_EQ(snapshot.characterCount, std::nullopt);
    EXPECT_EQ(collector.refreshCharacterCount(), std::nullopt);
}

TEST_F(AccessibilityCollectorTest, ACharacterCountIsReadAgainOnRequest) {
    collector.follow(app(10, "Editor", "w1", "Draft", 5));
    accessibility.set(FakeAccessibility::element(10, "w1/field"), names::numberOfCharacters,
                      {std::int64_t{9}});
    EXPECT_EQ(collector.refreshCharacterCount(), 9);
    EXPECT_EQ(collector.currentSnapshot().characterCount, 9);
    accessibility.log.failCalls("copyAttributeValue 10:w1/field AXNumberOfCharacters", 1);
    EXPECT_EQ(collector.refreshCharacterCount(), std::nullopt);
    EXPECT_EQ(collector.currentSnapshot().characterCount, std::nullopt);
}

TEST_F(AccessibilityCollectorTest, AnApplicationWithoutObserverIsStillNamed) {
    accessibility.processesWithoutObserver.insert(10);
    EXPECT_EQ(collector.follow(app(10, "Editor", "w1", "Draft")),
              FocusSnapshot({.app = "Editor", .elementGeneration = 1}));
}

} // namespace
} // namespace larkvale

namespace larkvale {
namespace {

TEST(AccessibilityStatus, PromptsOnlyWhenNotTrusted) {
    FakeAccessibility accessibility;
    AccessibilityStatus status(accessibility);
    status.promptIfNeeded();
    EXPECT_TRUE(status.isTrusted());
    accessibility.trusted = false;
    status.promptIfNeeded();
    EXPECT_FALSE(status.isTrusted());
    EXPECT_EQ(accessibility.log.count("isProcessTrustedWithPrompt"), 1u);
}

} // namespace
} // namespace larkvale
