#include "Collection/PastDay/Linux/DesktopApplicationWorkspace.h"

#include "DesktopFixture.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using DesktopFixture::Desktop;

TEST(DesktopApplicationWorkspace, DataFoldersComeFromTheXdgVariables) {
    const struct {
        Environment environment;
        std::vector<std::filesystem::path> expected;
    } cases[] = {
        {{{"HOME", "/home/u"}}, {"/home/u/.local/share", "/usr/local/share/", "/usr/share/"}},
        {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/data"}, {"XDG_DATA_DIRS", "/a:relative:/b/"}},
         {"/data", "/a", "/b/"}},
        {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "data"}, {"XDG_DATA_DIRS", ""}},
         {"/home/u/.local/share", "/usr/local/share/", "/usr/share/"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopApplicationWorkspace::dataDirectories(c.environment), c.expected);
    }
}

TEST(DesktopApplicationWorkspace, OnlyPlainDesktopIdsReachAPath) {
    for (const char* id : {"firefox-esr", "org.gnome.TextEditor", "code_code", "gtk+demo", "A1"}) {
        EXPECT_TRUE(DesktopApplicationWorkspace::isDesktopFileId(id)) << id;
    }
    for (const char* id : {"", "..", "../evil", "a/b", "/abs", ".hidden", "a..b", "a b",
                           "caf\xC3\xA9", "a\\b", "a\nb"}) {
        EXPECT_FALSE(DesktopApplicationWorkspace::isDesktopFileId(id)) << id;
    }
}

TEST(DesktopApplicationWorkspace, TheFirstDataFolderHoldingAnIdDecides) {
    Desktop desktop;
    const auto editor = desktop.entry("home", "org.example.Editor", "Name=My Editor\n");
    desktop.entry("system", "org.example.Editor", "Name=Editor\n");
    desktop.entry("local", "org.example.Gone", "Name=Gone\nHidden=true\n");
    desktop.entry("system", "org.example.Gone", "Name=Gone\n");
    const auto viewer =
        desktop.entry("system", "org.example.Viewer", "Name=Viewer\nName[de]=Betrachter\n");
    desktop.entry("system", "bad name", "Name=Bad\n");
    Support::TemporaryDirectory::put(desktop.path("system/applications/link.desktop"),
                                     "[Desktop Entry]\nType=Link\nName=Link\n");
    Support::TemporaryDirectory::put(desktop.path("system/applications/readme.txt"), "text");
    const DesktopApplicationWorkspace workspace(desktop.environment());

    std::vector<std::string> ids;
    for (const auto& [id, entry] : workspace.applications()) {
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"org.example.Editor", "org.example.Viewer"}));

    EXPECT_EQ(workspace.urlForApplication("org.example.Editor"), editor);
    EXPECT_EQ(workspace.urlForApplication("org.example.Viewer"), viewer);
    for (const char* id : {"org.example.Gone", "link", "org.example.Missing",
                           "../system/applications/org.example.Viewer", "bad name"}) {
        EXPECT_EQ(workspace.urlForApplication(id), std::nullopt) << id;
    }
    EXPECT_EQ(workspace.bundleIdentifier(viewer), "org.example.Viewer");
    EXPECT_EQ(workspace.bundleIdentifier(desktop.path("system/applications/link.desktop")),
              std::nullopt);
    EXPECT_EQ(workspace.bundleIdentifier(desktop.path("system/applications/readme.txt")),
              std::nullopt);
    EXPECT_EQ(workspace.displayName(viewer), "Betrachter");
    EXPECT_EQ(DesktopApplicationWorkspace(desktop.environment("C")).displayName(viewer), "Viewer");
    EXPECT_EQ(workspace.displayName(desktop.path("system/applications/missing.desktop")),
              std::nullopt);
}

TEST(DesktopApplicationWorkspace, RunningApplicationsAreProcessesOfAVisibleEntrysProgram) {
    Desktop desktop;
    const auto editor =
        desktop.entry("system", "org.example.Editor",
                      "Name=Editor\nName[de]=Bearbeiter\nExec=/usr/bin/editor %U\n");
    const auto viewer =
        desktop.entry("system", "org.example.Viewer", "Name=Viewer\nExec=env LANG=C viewer\n");
    desktop.entry("system", "org.example.Helper", "Name=Helper\nExec=helper\nNoDisplay=true\n");
    desktop.entry("system", "org.example.Script", "Name=Script\nExec=python3 /opt/script.py\n");
    desktop.entry("system", "org.example.OneOfTwo", "Name=One\nExec=shared --one\n");
    desktop.entry("system", "org.example.TwoOfTwo", "Name=Two\nExec=shared --two\n");
    desktop.process(200, "/usr/bin/editor");
    desktop.process(99, "viewer");
    desktop.process(150, "/usr/bin/editor");
    desktop.process(300, "helper");
    desktop.process(301, "python3");
    desktop.process(302, "shared");
    desktop.process(303, "unknown");
    std::filesystem::create_directories(desktop.path("proc/self"));
    Support::TemporaryDirectory::put(desktop.path("proc/12ab"), "");

    const DesktopApplicationWorkspace workspace(desktop.environment(), desktop.path("proc"));
    EXPECT_EQ(
        workspace.runningApplications(),
        (std::vector<WorkspaceApplication>{{"org.example.Viewer", "Viewer", viewer, true},
                                           {"org.example.Editor", "Bearbeiter", editor, true}}));
}

} // namespace
} // namespace larkvale
