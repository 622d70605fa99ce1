#include "Core/AppConfig.h"

#include "Platform/Json.h"
#include "Support/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace larkvale {
namespace {

boost::json::object infoObject(std::string_view text) {
    return Json::parse(text).as_object();
}

TEST(AppConfig, KeysCountOnlyAsNonEmptyStrings) {
    struct Case {
        const char* info;
        std::string displayName = "Larkvale Dev";
        std::string backendURL = "http://localhost:8002";
        std::string storageDirectoryName = "Larkvale-Dev";
        std::string callbackScheme = "larkvale-dev";
        std::optional<std::string> badge = "D";
        bool isDevelopment = true;
        std::string bundleIdentifier = "org.larkvale.Larkvale.dev";
    };
    const Case cases[] = {
        {"{}"},
        {R"({"CFBundleDisplayName":"Larkvale","CFBundleIdentifier":"org.larkvale.Larkvale",)"
         R"("LarkvaleBackendURL":"https://api.example.com/v1","LarkvaleStorageDirectoryName":)"
         R"("Larkvale","LarkvaleCallbackScheme":"larkvale","LarkvaleMenuBarBadge":""})",
         "Larkvale", "https://api.example.com/v1", "Larkvale", "larkvale", std::nullopt, false,
         "org.larkvale.Larkvale"},
        // Wrong types and empty strings fall back to the defaults.
        {R"({"CFBundleDisplayName":7,"LarkvaleBackendURL":"","LarkvaleStorageDirectoryName":"",)"
         R"("LarkvaleCallbackScheme":null,"LarkvaleMenuBarBadge":5,"CFBundleIdentifier":""})"},
        // Strings are used as they are, blanks included, and the backend is not checked here.
        {R"({"LarkvaleStorageDirectoryName":" Spaced ","LarkvaleBackendURL":"not a url",)"
         R"("LarkvaleMenuBarBadge":"β"})",
         "Larkvale Dev", "not a url", " Spaced ", "larkvale-dev", "β"},
        {R"({"CFBundleIdentifier":"org.larkvale.Larkvale.dev"})"},
        {R"({"CFBundleIdentifier":"org.larkvale.Larkvale.DEV"})", "Larkvale Dev",
         "http://localhost:8002", "Larkvale-Dev", "larkvale-dev", "D", false,
         "org.larkvale.Larkvale.DEV"},
        // A name that would lead out of the data directory is no name.
        {R"({"LarkvaleStorageDirectoryName":"../elsewhere"})"},
        {R"({"LarkvaleStorageDirectoryName":"/etc"})"},
        {R"({"LarkvaleStorageDirectoryName":".."})"},
        {R"({"LarkvaleStorageDirectoryName":"."})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        const AppConfig config(infoObject(c.info));
        EXPECT_EQ(config.displayName(), c.displayName);
        EXPECT_EQ(config.backendURLString(), c.backendURL);
        EXPECT_EQ(config.storageDirectoryName(), c.storageDirectoryName);
        EXPECT_EQ(config.callbackScheme(), c.callbackScheme);
        EXPECT_EQ(config.menuBarBadge(), c.badge);
        EXPECT_EQ(config.isDevelopment(), c.isDevelopment);
        EXPECT_EQ(config.bundleIdentifier(), c.bundleIdentifier);
    }
}

TEST(AppConfig, VersionIsTheShortVersionStringEvenWhenEmpty) {
    EXPECT_EQ(appVersion(infoObject("{}")), "0.2.0");
    EXPECT_EQ(appVersion(infoObject(R"({"CFBundleShortVersionString":3})")), "0.2.0");
    EXPECT_EQ(appVersion(infoObject(R"({"CFBundleShortVersionString":""})")), "");
    EXPECT_EQ(appVersion(infoObject(R"({"CFBundleShortVersionString":"1.4.0"})")), "1.4.0");
}

TEST(AppConfig, AnUnreadableDictionaryIsAnEmptyOne) {
    const Support::TemporaryDirectory directory;
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(directory / name) << text;
        return directory / name;
    };
    EXPECT_TRUE(AppConfig::readInfo(directory / "missing.json").empty());
    EXPECT_TRUE(AppConfig::readInfo(write("broken.json", "{\"CFBundle")).empty());
    EXPECT_TRUE(AppConfig::readInfo(write("array.json", "[1]")).empty());
    const auto read = AppConfig::readInfo(write("Info.json", R"({"CFBundleDisplayName":"L"})"));
    EXPECT_EQ(AppConfig(read).displayName(), "L");
}

TEST(AppConfig, StorageDirectoryIsCreatedPrivateUnderTheUserDataDirectory) {
    const Support::TemporaryDirectory home;
    const AppConfig config(infoObject(R"({"LarkvaleStorageDirectoryName":"Larkvale"})"));
    const Environment withDataHome{{"HOME", home.path()}, {"XDG_DATA_HOME", home / "data"}};

    const auto directory = config.applicationSupportDirectory(withDataHome);
    EXPECT_EQ(directory, home / "data" / "Larkvale");
    EXPECT_EQ(config.applicationSupportDirectory(withDataHome), directory);
    struct stat status {};
    ASSERT_EQ(::stat(directory.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0077, 0u);

    // A relative XDG_DATA_HOME is to be ignored.
    const Environment relative{{"HOME", home.path()}, {"XDG_DATA_HOME", "data"}};
    EXPECT_EQ(config.applicationSupportDirectory(relative), home / ".local" / "share" / "Larkvale");
    EXPECT_TRUE(std::filesystem::is_directory(home / ".local" / "share" / "Larkvale"));
    // So is a relative HOME: the account's own home stands in.
    EXPECT_TRUE(AppConfig::userDataDirectory({{"HOME", "home"}}).is_absolute());

    // Something else in the way is left for the first file operation to report.
    std::ofstream(home / "blocked");
    const Environment blocked{{"XDG_DATA_HOME", home / "blocked"}};
    EXPECT_EQ(config.applicationSupportDirectory(blocked), home / "blocked" / "Larkvale");
}

} // namespace
} // namespace larkvale
