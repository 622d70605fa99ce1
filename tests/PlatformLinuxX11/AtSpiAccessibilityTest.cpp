#include "Platform/Linux/AtSpiAccessibility.h"

#include "AccessibilityValues.h"
#include "Platform/AccessibilityNames.h"
#include "Support/AccessibleForm.h"
#include "Support/EventLoop.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace larkvale {
namespace {

using namespace std::chrono_literals;
namespace names = AccessibilityNames;

std::optional<std::int64_t> number(const AccessibilityResult<AccessibilityValue>& result) {
    return heldValue<std::int64_t>(result);
}

class AtSpiAccessibilityTest : public ::testing::Test {
protected:
    AtSpiAccessibility accessibility{QDBusConnection::sessionBus()};

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr)
            << "this test needs an X display: run it under scripts/with-display";
        ASSERT_TRUE(Support::accessibilityBusAnswers(accessibility))
            << "this test needs the accessibility bus (package at-spi2-core: org.a11y.Bus on the "
               "session bus)";
    }
};

TEST_F(AtSpiAccessibilityTest, FocusTypingAndRolesOfARealForm) {
    Support::AccessibleForm form(LARKVALE_ACCESSIBLE_FORM);
    ASSERT_TRUE(form.started()) << form.log();
    AccessibilityElement application;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            application = accessibility.applicationElement(form.pid);
            return !application.identity.empty();
        },
        15s))
        << "the form never registered with the accessibility registry";

    std::vector<AccessibilityElement> focused;
    auto observer = accessibility.createObserver(
        form.pid, [&](const AccessibilityElement& element, const std::string& notification) {
            if (notification == names::focusedUIElementChanged) {
                focused.push_back(element);
            }
        });
    ASSERT_NE(observer, nullptr);
    ASSERT_EQ(observer->addNotification(application, names::focusedUIElementChanged),
              AccessibilityError::success);

    // The window manager activates the window a moment after it shows.
    AccessibilityResult<AccessibilityValue> window;
    ASSERT_TRUE(processEventsUntil([&] {
        window = accessibility.copyAttributeValue(application, names::focusedWindow);
        return window.value.has_value();
    })) << "no active window; error "
        << static_cast<int>(window.error);
    const auto& windowElement = std::get<AccessibilityElement>(window.value->value);
    EXPECT_EQ(heldText(accessibility.copyAttributeValue(windowElement, names::title)),
              "Accessible form");

    // Focuses a widget and waits for its notice (the window's own first focus may come
    // before it).
    auto focus = [&](const std::string& widget, const std::string& title) {
        focused.clear();
        EXPECT_TRUE(form.send("focus " + widget));
        EXPECT_TRUE(processEventsUntil([&] {
            return !focused.empty() &&
                   heldText(accessibility.copyAttributeValue(focused.back(), names::title)) ==
                       title;
        })) << "no focus notice for "
            << widget;
        return focused.empty() ? AccessibilityElement{} : focused.back();
    };

    const AccessibilityElement name = focus("name", "Name");
    EXPECT_EQ(heldText(accessibility.copyAttributeValue(name, names::role)), names::textFieldRole);
    EXPECT_EQ(accessibility.isAttributeSettable(name, names::value).value, true);
    EXPECT_EQ(number(accessibility.copyAttributeValue(name, names::numberOfCharacters)), 0);
    ASSERT_TRUE(form.send("type hello"));
    EXPECT_TRUE(processEventsUntil([&] {
        return number(accessibility.copyAttributeValue(name, names::numberOfCharacters)) == 5;
    }));
    // What was typed is never read back.
    EXPECT_EQ(accessibility.copyAttributeValue(name, names::value).error,
              AccessibilityError::attributeUnsupported);

    const AccessibilityElement password = focus("password", "Password");
    EXPECT_EQ(heldText(accessibility.copyAttributeValue(password, names::role)),
              names::textFieldRole);
    EXPECT_EQ(heldText(accessibility.copyAttributeValue(password, names::subrole)),
              names::secureTextFieldRole);
    EXPECT_EQ(heldText(accessibility.copyAttributeValue(name, names::subrole)), std::nullopt);

    const AccessibilityElement save = focus("save", "Save");
    EXPECT_EQ(heldText(accessibility.copyAttributeValue(save, names::role)), names::buttonRole);
    EXPECT_EQ(accessibility.isAttributeSettable(save, names::value).value, false);
    // The same object reads as the same element however it is reached.
    const auto current = accessibility.copyAttributeValue(application, names::focusedUIElement);
    ASSERT_TRUE(current.value);
    EXPECT_EQ(std::get<AccessibilityElement>(current.value->value).identity, save.identity);
    EXPECT_NE(name, save);
}

TEST_F(AtSpiAccessibilityTest, AnApplicationNotYetOnTheBusIsFoundOnALaterTurn) {
    Support::AccessibleForm form(LARKVALE_ACCESSIBLE_FORM);
    // Asked before it can have registered (a Qt program takes a while to start).
    const bool askedEarly = accessibility.applicationElement(form.pid).identity.empty();
    ASSERT_TRUE(form.started()) << form.log();
    if (askedEarly) {
        // Still this turn of the event loop: the registry is not read again.
        EXPECT_TRUE(accessibility.applicationElement(form.pid).identity.empty());
    }
    EXPECT_TRUE(processEventsUntil(
        [&] { return !accessibility.applicationElement(form.pid).identity.empty(); }, 15s));
}

TEST_F(AtSpiAccessibilityTest, ThisProcessIsNeverAskedAndASilentOneTimesOut) {
    const AccessibilityElement own{::getpid(), ":1.1/org/a11y/atspi/accessible/root"};
    EXPECT_EQ(accessibility.copyAttributeValue(own, names::role).error,
              AccessibilityError::cannotComplete);
    EXPECT_EQ(accessibility.createObserver(::getpid(), [](auto&&...) {}), nullptr);

    // A connection on the accessibility bus whose objects never answer.
    auto address = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
    ASSERT_FALSE(address.arguments().isEmpty());
    auto silent = QDBusConnection::connectToBus(address.arguments().first().toString(), "silent");
    class Silent final : public QDBusVirtualObject {
    public:
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
    } object;
    silent.registerVirtualObject("/org/a11y/atspi/accessible", &object, QDBusConnection::SubPath);
    accessibility.setMessagingTimeout(Seconds(0.2));
    const AccessibilityElement stuck{
        1, (silent.baseService() + "/org/a11y/atspi/accessible/1").toStdString()};
    EXPECT_EQ(accessibility.copyAttributeValue(stuck, names::role).error,
              AccessibilityError::cannotComplete);
    silent.unregisterObject("/org/a11y/atspi/accessible", QDBusConnection::UnregisterTree);
}

} // namespace
} // namespace larkvale
