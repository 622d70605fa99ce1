#include "Larkvale/SchemeHandler.h"

#include "Platform/Files.h"
#include "Support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace larkvale {
namespace {

std::string execLine(const std::string& entry) {
    const auto at = entry.find("\nExec=");
    return entry.substr(at + 1, entry.find('\n', at + 1) - at - 1);
}

TEST(SchemeHandler, EntryCommandLineQuotesWhatTheLineReserves) {
    struct Case {
        std::string path;
        std::string exec;
    };
    const Case cases[] = {
        {"/opt/larkvale/bin/larkvale", "Exec=/opt/larkvale/bin/larkvale %u"},
        {"/home/a b/larkvale", R"(Exec="/home/a b/larkvale" %u)"},
        // Quoted, escaped inside the quotes, then every backslash doubled as an entry value.
        {R"(/tmp/a"$b\c)", R"(Exec="/tmp/a\\"\\$b\\\\c" %u)"},
        {"/tmp/100%/larkvale", "Exec=/tmp/100%%/larkvale %u"},
    };
    for (const auto& c : cases) {
        const auto entry = SchemeHandler::desktopEntry(c.path, "larkvale-dev", "Larkvale Dev");
        ASSERT_TRUE(entry) << c.path;
        EXPECT_EQ(execLine(*entry), c.exec);
        EXPECT_NE(entry->find("\nMimeType=x-scheme-handler/larkvale-dev;\n"), std::string::npos);
    }
}

TEST(SchemeHandler, RefusesWhatAnEntryCannotCarry) {
    EXPECT_FALSE(SchemeHandler::desktopEntry("relative/larkvale", "larkvale", "Larkvale"));
    EXPECT_FALSE(SchemeHandler::desktopEntry("/tmp/a\nExec=/bin/evil", "larkvale", "Larkvale"));
    EXPECT_FALSE(SchemeHandler::desktopEntry("/tmp/\xff", "larkvale", "Larkvale"));
    EXPECT_FALSE(SchemeHandler::desktopEntry("/tmp/larkvale", "two words", "Larkvale"));
    EXPECT_FALSE(SchemeHandler::desktopEntry("/tmp/larkvale", "1st", "Larkvale"));
    EXPECT_FALSE(SchemeHandler::desktopEntry("/tmp/larkvale", "", "Larkvale"));
}

TEST(SchemeHandler, DefaultHandlerIsSetKeepingEveryOtherLine) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const std::string line = "x-scheme-handler/larkvale=larkvale.desktop\n";
    const Case cases[] = {
        {"no file", "", "[Default Applications]\n" + line},
        {"other group only", "[Added Associations]\ntext/plain=a.desktop\n",
         "[Added Associations]\ntext/plain=a.desktop\n\n[Default Applications]\n" + line},
        {"group with other keys, then another group",
         "[Default Applications]\ntext/html=b.desktop\n[Added Associations]\nx=y\n",
         "[Default Applications]\ntext/html=b.desktop\n" + line + "[Added Associations]\nx=y\n"},
        {"another handler", "[Default Applications]\nx-scheme-handler/larkvale=old.desktop\nz=w\n",
         "[Default Applications]\n" + line + "z=w\n"},
        {"the same key elsewhere stays",
         "[Added Associations]\nx-scheme-handler/larkvale=old.desktop;\n",
         "[Added Associations]\nx-scheme-handler/larkvale=old.desktop;\n\n[Default "
         "Applications]\n" +
             line},
        {"already set", "[Default Applications]\n" + line, "[Default Applications]\n" + line},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SchemeHandler::withDefaultHandler(c.before, "larkvale"), c.after) << c.name;
        // A second launch changes nothing more.
        EXPECT_EQ(SchemeHandler::withDefaultHandler(c.after, "larkvale"), c.after) << c.name;
    }
}

TEST(SchemeHandler, InstallWritesOnlyWhatChanged) {
    Support::TemporaryDirectory home;
    const auto data = home / "data";
    const auto config = home / "config";
    ASSERT_TRUE(SchemeHandler::install(data, config, "/opt/larkvale", "larkvale", "Larkvale"));
    const auto entry = data / "applications" / "larkvale.desktop";
    const auto mimeapps = config / "mimeapps.list";
    ASSERT_TRUE(Files::readAll(entry));
    EXPECT_EQ(Files::readAll(mimeapps),
              "[Default Applications]\nx-scheme-handler/larkvale=larkvale.desktop\n");

    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(entry, past);
    std::filesystem::last_write_time(mimeapps, past);
    ASSERT_TRUE(SchemeHandler::install(data, config, "/opt/larkvale", "larkvale", "Larkvale"));
    EXPECT_EQ(std::filesystem::last_write_time(entry), past);
    EXPECT_EQ(std::filesystem::last_write_time(mimeapps), past);

    // A moved program rewrites its entry.
    ASSERT_TRUE(SchemeHandler::install(data, config, "/usr/bin/larkvale", "larkvale", "Larkvale"));
    EXPECT_NE(Files::readAll(entry)->find("Exec=/usr/bin/larkvale %u"), std::string::npos);
}

TEST(SchemeHandler, AnInstalledCopysEntryTakesOverFromTheLaunchEntry) {
    const std::string launchEntry = *SchemeHandler::desktopEntry("/tmp/larkvale", "lv", "Lv");
    const std::string otherScheme = *SchemeHandler::desktopEntry("/tmp/larkvale", "lv-dev", "Lv");
    const std::string defaults = "[Default Applications]\nx-scheme-handler/lv=larkvale.desktop\n"
                                 "text/plain=a.desktop\n";
    struct Case {
        const char* name;
        const char* installedIn; // "system", "data" or none
        std::string installedName;
        std::string identifier;
        std::optional<std::string> entryBefore;
        std::string mimeappsBefore;
        std::optional<std::string> entryAfter; // none: removed
        std::string mimeappsAfter;
    };
    const Case cases[] = {
        {"installed for everyone", "system", "org.example.Lv.desktop", "org.example.Lv",
         launchEntry, defaults, std::nullopt,
         "[Default Applications]\nx-scheme-handler/lv=org.example.Lv.desktop\n"
         "text/plain=a.desktop\n"},
        {"installed for the user alone", "data", "org.example.Lv.desktop", "org.example.Lv",
         launchEntry, defaults, std::nullopt,
         "[Default Applications]\nx-scheme-handler/lv=org.example.Lv.desktop\n"
         "text/plain=a.desktop\n"},
        {"another default and an entry for another scheme stay", "system", "org.example.Lv.desktop",
         "org.example.Lv", otherScheme,
         "[Default Applications]\nx-scheme-handler/lv=browser.desktop\n", otherScheme,
         "[Default Applications]\nx-scheme-handler/lv=browser.desktop\n"},
        {"nothing to take over", "system", "org.example.Lv.desktop", "org.example.Lv", std::nullopt,
         "", std::nullopt, ""},
        {"another build installed", "system", "org.example.Lv.desktop", "org.example.Lv.dev",
         std::nullopt, "", launchEntry,
         "[Default Applications]\nx-scheme-handler/lv=larkvale.desktop\n"},
        {"an identifier that names no entry", "system", "..desktop", "..", std::nullopt, "",
         launchEntry, "[Default Applications]\nx-scheme-handler/lv=larkvale.desktop\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Support::TemporaryDirectory home;
        const SchemeHandler::Launch launch{
            .dataHome = home / "data",
            .configHome = home / "config",
            .dataDirectories = {home / "data", home / "system"},
            .executable = "/tmp/larkvale",
            .scheme = "lv",
            .name = "Lv",
            .identifier = c.identifier,
        };
        const auto entry = launch.dataHome / "applications" / "larkvale.desktop";
        const auto mimeapps = launch.configHome / "mimeapps.list";
        for (const auto& folder : {home / c.installedIn / "applications",
                                   launch.dataHome / "applications", launch.configHome}) {
            std::filesystem::create_directories(folder);
        }
        Support::TemporaryDirectory::put(home / c.installedIn / "applications" / c.installedName,
                                         "[Desktop Entry]\n");
        if (c.entryBefore) {
            Support::TemporaryDirectory::put(entry, *c.entryBefore);
        }
        if (!c.mimeappsBefore.empty()) {
            Support::TemporaryDirectory::put(mimeapps, c.mimeappsBefore);
        }
        EXPECT_TRUE(SchemeHandler::registerLaunch(launch));
        EXPECT_EQ(Files::readAll(entry), c.entryAfter);
        EXPECT_EQ(Files::readAll(mimeapps).value_or(""), c.mimeappsAfter);
    }
}

} // namespace
} // namespace larkvale
