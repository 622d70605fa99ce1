#include "AppUpdateControl/UpdateControl.h"

#include "Core/AppConfig.h"
#include "Platform/ConnectionBag.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

TEST(UpdateControl, ComparesVersionsAsListsOfIntegers) {
    struct Case {
        const char* version;
        const char* minimum;
        bool older;
    };
    const Case cases[] = {
        {"0.2.0", "0.2.0", false},
        {"0.2.0", "0.2.1", true},
        {"0.2.0", "0.3", true},
        {"0.2.0", "0.2", false},
        {"1.2", "1.2.0", true},
        {"1.10", "1.9", false},
        {"1.9", "1.10", true},
        {"0.2.0", "beta", false}, // unreadable minimum counts as 0
        {"dev", "0.0.1", true},   // unreadable version counts as 0
        {"dev", "0", false},      // both 0
        {"0.2.0", "1..0", false}, // an empty piece makes the text 0
        {"", "0.0.1", true},      // the empty text is one empty piece
        {"1.2.", "1.3", true},    // a trailing dot is an empty piece: 0
        {"+1.-2", "1.-1", true},  // signs are allowed
        {"1.+-2", "0.1", true},   // two signs are not: 0
        {"1. 2", "0.1", true},    // nor blanks
        {"1.0x", "0.1", true},    // nor other characters
        {"9223372036854775807", "9223372036854775806", false},
        {"9223372036854775808", "0.1", true}, // out of range: 0
        {"-9223372036854775808", "-9223372036854775807", true},
        {"2.0", "10.0", true}, // numbers, not text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateControl::isOlder(c.version, c.minimum), c.older)
            << c.version << " < " << c.minimum;
    }
    EXPECT_EQ(UpdateControl::parseVersion("1..2"), std::vector<std::int64_t>{0});
    EXPECT_EQ(UpdateControl::parseVersion("007.+3.-4"), (std::vector<std::int64_t>{7, 3, -4}));
}

class UpdateControlGate : public ::testing::Test {
protected:
    UpdateControl control{"0.2.0"};
    ConnectionBag connections;
    std::vector<bool> requiredChanges;
    int messageChanges = 0;

    void SetUp() override {
        connections.add(control.updateRequired().changed.connect(
            [this](bool required) { requiredChanges.push_back(required); }));
        connections.add(control.message().changed.connect(
            [this](const std::optional<std::string>&) { ++messageChanges; }));
    }
};

TEST_F(UpdateControlGate, AMinimumAboveTheRunningVersionClosesItForGood) {
    control.noteMinimumAppVersion("0.2.0");
    control.noteMinimumAppVersion("0.2");
    control.noteMinimumAppVersion("beta");
    EXPECT_FALSE(control.updateRequired().value());
    EXPECT_EQ(control.minimumAppVersion().value(), "beta");
    EXPECT_EQ(control.message().value(), std::nullopt);
    EXPECT_TRUE(requiredChanges.empty());

    control.noteMinimumAppVersion("0.2.1");
    EXPECT_TRUE(control.updateRequired().value());
    EXPECT_EQ(control.message().value(), std::string(UpdateControl::defaultMessage));

    // A lower minimum later is recorded but leaves the gate closed; a repeat publishes again.
    control.noteMinimumAppVersion("0.1");
    EXPECT_TRUE(control.updateRequired().value());
    EXPECT_EQ(control.minimumAppVersion().value(), "0.1");
    control.noteMinimumAppVersion("0.3");
    EXPECT_EQ(requiredChanges, (std::vector<bool>{true, true}));
    EXPECT_EQ(messageChanges, 2);
}

TEST_F(UpdateControlGate, AGivenMessageStaysUntilCleared) {
    control.noteMinimumAppVersion("0.1");
    control.noteUpdateRequired("Please update.");
    EXPECT_TRUE(control.updateRequired().value());
    EXPECT_EQ(control.minimumAppVersion().value(), "0.1");
    control.noteMinimumAppVersion("1.0");
    EXPECT_EQ(control.message().value(), "Please update.");

    control.clear();
    EXPECT_FALSE(control.updateRequired().value());
    EXPECT_EQ(control.minimumAppVersion().value(), std::nullopt);
    EXPECT_EQ(control.message().value(), std::nullopt);
    EXPECT_EQ(requiredChanges, (std::vector<bool>{true, true, false}));
}

TEST(UpdateControl, TheDefaultMessageAndVersion) {
    EXPECT_EQ(UpdateControl::defaultMessage,
              "This version of Larkvale for Linux is no longer supported \xE2\x80\x94 update to "
              "resume syncing. Activity keeps logging locally.");
    EXPECT_EQ(UpdateControl().currentVersion(), appVersion());
    EXPECT_FALSE(UpdateControl("dev").updateRequired().value());
}

} // namespace
} // namespace larkvale
