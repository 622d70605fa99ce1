#include "Platform/AccessibilityNames.h"
#include "Platform/Testing/CallLog.h"
#include "Platform/Testing/FakeAccessibility.h"
#include "Platform/Testing/FakeWorkspace.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

namespace names = AccessibilityNames;

TEST(CallLog, FailsTheCountedNumberOfMatchingCallsThenAnswersAgain) {
    CallLog log;
    log.failCalls("copy", 2);
    EXPECT_FALSE(log.record("read a"));
    EXPECT_TRUE(log.record("copy a"));
    EXPECT_TRUE(log.record("copy b"));
    EXPECT_FALSE(log.record("copy c"));
    EXPECT_EQ(log.count("copy"), 3u);
    EXPECT_EQ(log.callsStartingWith("read"), std::vector<std::string>{"read a"});
}

TEST(FakeWorkspace, ARemovedObserverHearsNothingEvenWhenRemovedDuringThePost) {
    FakeWorkspace workspace;
    std::vector<std::string> heard;
    ObserverToken second{};
    workspace.addObserver(WorkspaceNotification::willSleep, [&](const WorkspaceNote&) {
        heard.push_back("first");
        workspace.removeObserver(second);
    });
    second = workspace.addObserver(WorkspaceNotification::willSleep,
                                   [&](const WorkspaceNote&) { heard.push_back("second"); });
    workspace.addObserver(WorkspaceNotification::didWake,
                          [&](const WorkspaceNote&) { heard.push_back("wake"); });

    workspace.post({WorkspaceNotification::willSleep});
    workspace.post({WorkspaceNotification::willSleep});

    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first"}));
    EXPECT_EQ(workspace.observerCount(), 2u);
}

TEST(FakeAccessibility, DeliversToTheRegistrationsOfLiveObserversOnly) {
    FakeAccessibility accessibility;
    const auto app = FakeAccessibility::application(42);
    const auto window = FakeAccessibility::element(42, "window");
    std::vector<AccessibilityElement> heard;
    auto observer =
        accessibility.createObserver(42, [&](const AccessibilityElement& element,
                                             const std::string&) { heard.push_back(element); });
    ASSERT_TRUE(observer);
    ASSERT_EQ(observer->addNotification(app, names::focusedWindowChanged),
              AccessibilityError::success);

    accessibility.post(app, names::focusedWindowChanged, window);
    accessibility.post(app, names::titleChanged, window);
    EXPECT_EQ(observer->removeNotification(window, names::titleChanged),
              AccessibilityError::failure);
    observer.reset();
    accessibility.post(app, names::focusedWindowChanged, window);

    EXPECT_EQ(heard, std::vector<AccessibilityElement>{window});
    EXPECT_TRUE(accessibility.registrations().empty());
    EXPECT_EQ(accessibility.log.count("destroyObserver 42"), 1u);
}

TEST(FakeAccessibility, AnUnresponsiveProcessCostsTheTimeOutAndCannotComplete) {
    ManualClock clock;
    FakeAccessibility accessibility(&clock);
    accessibility.setMessagingTimeout(Seconds{1.0});
    accessibility.answerTime = Seconds{0.001};
    const auto window = FakeAccessibility::element(7, "window");
    accessibility.set(window, names::title, {std::string("Report")});

    EXPECT_EQ(accessibility.copyAttributeValue(window, names::title).value,
              AccessibilityValue{std::string("Report")});
    accessibility.unresponsiveProcesses.insert(7);
    EXPECT_EQ(accessibility.copyAttributeValue(window, names::title).error,
              AccessibilityError::cannotComplete);
    EXPECT_EQ(clock.now(), Date{} + std::chrono::milliseconds(1001));

    accessibility.trusted = false;
    EXPECT_EQ(accessibility.copyAttributeValue(window, names::title).error,
              AccessibilityError::apiDisabled);
    EXPECT_FALSE(accessibility.createObserver(7, {}));
}

} // namespace
} // namespace larkvale
