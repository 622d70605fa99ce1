#include "Collection/PastDay/ApplicationNameResolver.h"
#include "Collection/PastDay/OwnApplication.h"
#include "Collection/PastDay/Testing/StaticApplicationWorkspace.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace larkvale {
namespace {

StaticApplicationWorkspace workspace() {
    StaticApplicationWorkspace apps;
    apps.running = {
        {"com.example.Running", "Running Name"},
        {"com.example.Running", "Second Instance"},
        {"com.example.NoName", std::nullopt},
        {std::nullopt, "Orphan"},
    };
    apps.installed = {{"com.example.Installed", "/apps/Installed.app"}};
    apps.displayNames = {
        {"/apps/Installed.app", "Installed.app"},
        {"/apps/Given.app", "Given Name"},
        {"/apps/Dot.app", ".app"},
        {"/apps/Empty.app", ""},
        {"/apps/Twice.app.app", "Twice.app.app"},
    };
    return apps;
}

TEST(ApplicationNameResolver, TheFirstRuleThatGivesANameWins) {
    const StaticApplicationWorkspace apps = workspace();
    const struct {
        std::string bundleIdentifier;
        std::optional<std::filesystem::path> bundleURL;
        std::string expected;
    } cases[] = {
        {"com.example.Running", std::nullopt, "Running Name"},
        {"com.example.Running", "/apps/Given.app", "Running Name"},
        {"com.example.Installed", std::nullopt, "Installed"},
        {"com.example.Other", "/apps/Given.app", "Given Name"},
        {"com.example.Installed", "/apps/Given.app", "Given Name"},
        {"com.example.Twice", "/apps/Twice.app.app", "Twice.app"},
        {"com.example.Dot", "/apps/Dot.app", "Dot"},
        {"com.example.Empty", "/apps/Empty.app", "Empty"},
        {"com.example.Missing", "/apps/Missing.app", "Missing"},
        {"com.example.NoName", std::nullopt, "NoName"},
        {"com.example.", std::nullopt, "example"},
        {"Plain", std::nullopt, "Plain"},
        {"...", std::nullopt, "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleIdentifier);
        ApplicationNameResolver resolver(apps.running, apps);
        EXPECT_EQ(resolver.app(c.bundleIdentifier, c.bundleURL),
                  PastDayApp(c.bundleIdentifier, c.expected));
    }
}

TEST(ApplicationNameResolver, AnIdentifierIsNamedOncePerRead) {
    const StaticApplicationWorkspace apps = workspace();
    ApplicationNameResolver resolver(apps.running, apps);
    EXPECT_EQ(resolver.runningNames().at("com.example.Running"), "Running Name");
    EXPECT_FALSE(resolver.runningNames().contains("com.example.NoName"));
    EXPECT_EQ(resolver.app("com.example.X", "/apps/Given.app").name, "Given Name");
    EXPECT_EQ(resolver.app("com.example.X", std::nullopt).name, "Given Name");
    EXPECT_EQ(resolver.app("com.example.X", "/apps/Installed.app").name, "Given Name");
}

TEST(OwnApplication, OnlyOurIdentifiersAndTheirVariantsAreOurs) {
    const OwnApplication own{"org.larkvale.Larkvale", "com.example.CustomBuild"};
    const struct {
        const char* bundleIdentifier;
        bool isOwn;
    } cases[] = {
        {"org.larkvale.Larkvale", true},
        {"org.larkvale.Larkvale.dev", true},
        {"org.larkvale.Larkvale.beta.2", true},
        {"com.example.CustomBuild", true},
        // Merely beginning with our identifier is someone else.
        {"org.larkvale.LarkvaleHelper", false},
        {"org.larkvale.Larkvale-Tools", false},
        {"org.larkvale.Larkval", false},
        {"org.larkvale.larkvale", false},
        {"com.example.CustomBuild.dev", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleIdentifier);
        EXPECT_EQ(own.isOwn(c.bundleIdentifier), c.isOwn);
    }
}

} // namespace
} // namespace larkvale
