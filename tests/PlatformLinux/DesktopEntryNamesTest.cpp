#include "Platform/Linux/DesktopEntryNames.h"

#include "Platform/Linux/AtSpiToplevels.h"
#include "Support/EventLoop.h"
#include "Support/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Support::TemporaryDirectory;
namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string entry(const std::string& name, const std::string& more) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\n" + more;
}

// One application has one name whatever its window says of it: a WM_CLASS, a Wayland
// application id, or only its program.
TEST(DesktopEntryNames, AWindowIsNamedAfterTheEntryItsNamesOrProgramPointTo) {
    const TemporaryDirectory data;
    write(data / "applications/org.example.Editor.desktop",
          entry("Editor", "Exec=example-editor %F\nStartupWMClass=ExampleEdit\n"));
    write(data / "applications/org.example.Viewer.desktop",
          entry("Viewer", "Exec=env LANG=C example-viewer\n"));
    write(data / "applications/one.desktop", entry("One", "Exec=flatpak run org.example.One\n"));
    write(data / "applications/two.desktop", entry("Two", "Exec=flatpak run org.example.Two\n"));
    DesktopEntryNames names({data.path()}, {});
    using Identity = DesktopEntryNames::Identity;
    const struct {
        const char* instance;
        const char* windowClass;
        Identity expected;
    } cases[] = {
        {"exampleedit", "ExampleEdit", {"org.example.Editor", "Editor"}},
        {"ORG.EXAMPLE.VIEWER", "ORG.EXAMPLE.VIEWER", {"org.example.Viewer", "Viewer"}},
        // Only the program is known: the entry that starts it, past "env" and assignments.
        {"example-viewer", "example-viewer", {"org.example.Viewer", "Viewer"}},
        {"example-editor", "", {"org.example.Editor", "Editor"}},
        // Two entries start it: neither is the window's.
        {"flatpak", "flatpak", {std::nullopt, "flatpak"}},
        {"unknown", "Unknown", {std::nullopt, "Unknown"}},
        {"", "", {std::nullopt, std::nullopt}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(names.identity(each.instance, each.windowClass), each.expected)
            << each.instance << " / " << each.windowClass;
    }
}

// Entries are read again only when their folders are heard to change: an application
// installed while the program runs is named after its entry, in a folder that did not exist
// at launch too, and a removed one is forgotten.
TEST(DesktopEntryNames, EntriesInstalledOrRemovedWhileRunningAreFollowed) {
    const TemporaryDirectory home;
    const TemporaryDirectory system;
    write(system / "applications/org.example.Old.desktop", entry("Old", "Exec=old\n"));
    DesktopEntryNames names({home / "share", system.path()}, {});
    using Identity = DesktopEntryNames::Identity;
    const auto named = [&](const char* program, const Identity& expected) {
        return processEventsUntil([&] { return names.identity(program, "") == expected; });
    };
    EXPECT_TRUE(named("old", {"org.example.Old", "Old"}));
    EXPECT_EQ(names.identity("new", ""), (Identity{std::nullopt, "new"}));
    // The user's folder appears with the new entry (its parent too).
    write(home / "share/applications/org.example.New.desktop", entry("New", "Exec=new\n"));
    EXPECT_TRUE(named("new", {"org.example.New", "New"}));
    // An entry of the same id in the user's folder comes first.
    write(home / "share/applications/org.example.Old.desktop", entry("Old Mine", "Exec=old\n"));
    EXPECT_TRUE(named("old", {"org.example.Old", "Old Mine"}));
    fs::remove(system / "applications/org.example.Old.desktop");
    fs::remove(home / "share/applications/org.example.Old.desktop");
    EXPECT_TRUE(named("old", {std::nullopt, "old"}));
}

// A process on the accessibility bus is named by how it was started, read from /proc.
TEST(DesktopEntryNames, AnAccessibleProcessIsKnownByItsLaunchItsFlatpakOrItsProgram) {
    const TemporaryDirectory proc;
    const auto process = [&](int pid, const std::string& environment, const std::string& exe,
                             const std::string& comm) {
        const fs::path folder = proc / std::to_string(pid);
        write(folder / "environ", environment);
        write(folder / "comm", comm);
        if (!exe.empty()) {
            fs::create_symlink(exe, folder / "exe");
        }
    };
    using namespace std::string_literals;
    process(10,
            "HOME=/home/a\0GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/org.x.App.desktop\0"s,
            "/usr/bin/x-app", "x-app\n");
    process(11, "FLATPAK_ID=org.example.Flat\0"s, "/app/bin/flat", "flat\n");
    process(12, "GIO_LAUNCHED_DESKTOP_FILE=/tmp/not-an-entry\0"s,
            "/usr/lib/x/a-program-named-at-length", "a-program-named\n");
    process(13, "", "", "cut-short-name\n");
    const struct {
        int pid;
        const char* expected;
    } cases[] = {
        {10, "org.x.App"},
        {11, "org.example.Flat"},
        {12, "a-program-named-at-length"}, // "comm" keeps 15 bytes only
        {13, "cut-short-name"},
        {14, ""},
        {0, ""},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(AtSpiToplevels::applicationIdOf(proc.path(), each.pid), each.expected)
            << each.pid;
    }
}

} // namespace
} // namespace larkvale
