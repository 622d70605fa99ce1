// The folder revealer against a scripted file manager on a private session bus, and both
// openers' programs as stand-ins that write the arguments they got into a FIFO.

#include "DesktopBuses.h"
#include "Platform/Linux/DesktopAccessibilitySettings.h"
#include "Platform/Linux/DesktopFolderRevealer.h"
#include "ScriptedService.h"
#include "Support/EventLoop.h"
#include "Support/TemporaryDirectory.h"

#include <QDBusArgument>
#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace larkvale {
namespace {

class DesktopOpenersTest : public ::testing::Test {
protected:
    Support::TemporaryDirectory directory;
    std::filesystem::path output = directory / "arguments";

    // A program named `name` in the temporary directory that writes each argument it got,
    // bracketed, into `output`, which appears whole once the program is done.
    std::filesystem::path standIn(const std::string& name) {
        const auto program = directory / name;
        const std::string partial = output.string() + ".partial";
        Support::TemporaryDirectory::put(program, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' "
                                                  "\"$a\"; done > '" +
                                                      partial + "' && mv '" + partial + "' '" +
                                                      output.string() + "'\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }

    // What the stand-in wrote; empty when it did not run within the wait.
    std::string receivedArguments() const {
        if (!processEventsUntil([&] { return std::filesystem::exists(output); })) {
            return {};
        }
        return Support::TemporaryDirectory::contentsOf(output);
    }
};

TEST_F(DesktopOpenersTest, TheFileManagerIsAskedForTheFolderAsAnEscapedFileURI) {
    DesktopBuses buses;
    DesktopBuses::requireRunning(buses.session);
    QDBusConnection fileManagerConnection = DesktopBuses::connect(buses.session, "files");
    ScriptedService fileManager;
    fileManager.script("org.freedesktop.FileManager1", "ShowFolders",
                       [](const QDBusMessage& call) { return call.createReply(); });
    fileManager.serve(fileManagerConnection, "/org/freedesktop/FileManager1");
    ASSERT_TRUE(fileManagerConnection.registerService("org.freedesktop.FileManager1"));

    const std::filesystem::path folder = directory / "My Data;$(id)";
    DesktopFolderRevealer revealer(DesktopBuses::connect(buses.session, "adapter"),
                                   standIn("xdg-open").string());
    ASSERT_TRUE(revealer.showFolder(folder));
    ASSERT_TRUE(processEventsUntil([&] { return fileManager.count("ShowFolders") == 1; }));
    const auto arguments = fileManager.calls().front().arguments();
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0].toStringList(),
              QStringList{QString::fromStdString("file://" + directory.path().string() +
                                                 "/My%20Data;$(id)")});
    EXPECT_EQ(DesktopFolderRevealer::fileURI("/tmp/a b/%"), "file:///tmp/a%20b/%25");
}

TEST_F(DesktopOpenersTest, WithoutAFileManagerTheFolderGoesToTheOpenerAsOneArgument) {
    DesktopBuses buses;
    DesktopBuses::requireRunning(buses.session);
    DesktopFolderRevealer revealer(DesktopBuses::connect(buses.session, "adapter"),
                                   standIn("xdg-open").string());
    ASSERT_TRUE(revealer.showFolder(directory / "data"));
    EXPECT_EQ(receivedArguments(), "[file://" + directory.path().string() + "/data]\n");
}

TEST_F(DesktopOpenersTest, TheAccessibilityPanelOpensWithTheDesktopsOwnProgram) {
    using Command = DesktopAccessibilitySettings::Command;
    const struct {
        const char* desktop;
        std::optional<Command> command;
    } cases[] = {
        {"ubuntu:GNOME", Command{"gnome-control-center", {"universal-access"}}},
        {"KDE", Command{"systemsettings", {"kcm_access"}}},
        {"XFCE", Command{"xfce4-accessibility-settings", {}}},
        {"sway:wlroots", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopAccessibilitySettings::command(c.desktop), c.command) << c.desktop;
    }

    standIn("gnome-control-center");
    EXPECT_TRUE(
        DesktopAccessibilitySettings("GNOME", directory.path()).openAccessibilitySettings());
    EXPECT_EQ(receivedArguments(), "[universal-access]\n");
    EXPECT_FALSE(DesktopAccessibilitySettings("KDE", directory.path()).openAccessibilitySettings())
        << "its program is not there";
    EXPECT_FALSE(DesktopAccessibilitySettings("sway").openAccessibilitySettings());
}

} // namespace
} // namespace larkvale
