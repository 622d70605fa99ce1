#include "Pages/ApplicationIcons.h"

#include "Collection/PastDay/Linux/DesktopApplicationWorkspace.h"
#include "Support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace larkvale {
namespace {

using Support::TemporaryDirectory;

void write(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    TemporaryDirectory::put(file, text);
}

std::string entry(std::string_view icon) {
    return "[Desktop Entry]\nType=Application\nName=App\nExec=app\n" + std::string(icon);
}

TEST(ApplicationIcons, TheDesktopEntryNamesTheIconAndOnlyDesktopFileIdsReachAPath) {
    const TemporaryDirectory home;
    const TemporaryDirectory system;
    write(home / "data/applications/org.example.Editor.desktop",
          entry("Icon=org.example.Editor.user\n"));
    write(system / "applications/org.example.Editor.desktop",
          entry("Icon=accessories-text-editor\n"));
    write(system / "applications/org.example.Viewer.desktop",
          entry("Icon=" + (system / "viewer.png").string() + "\n"));
    write(system / "applications/no-icon.desktop", entry(""));
    write(system / "applications/relative.desktop", entry("Icon=icons/x.png\n"));
    write(system / "applications/link.desktop",
          "[Desktop Entry]\nType=Link\nName=Link\nIcon=link\n");
    // Entries that a path built from an unchecked id would reach.
    write(system / "outside.desktop", entry("Icon=outside\n"));
    write(system / "applications/sub/nested.desktop", entry("Icon=nested\n"));

    const DesktopApplicationWorkspace workspace({{"HOME", home.path().string()},
                                                 {"XDG_DATA_HOME", (home / "data").string()},
                                                 {"XDG_DATA_DIRS", system.path().string()}});
    const DesktopApplicationIcons icons(workspace);
    const struct {
        const char* id;
        std::optional<std::string> icon;
    } cases[] = {
        {"org.example.Editor", "org.example.Editor.user"}, // the user's own entry comes first
        {"org.example.Viewer", (system / "viewer.png").string()},
        {"no-icon", std::nullopt},
        {"relative", std::nullopt},
        {"link", std::nullopt},
        {"org.example.Missing", std::nullopt},
        {"../outside", std::nullopt},
        {"sub/nested", std::nullopt},
        {"..", std::nullopt},
        {".hidden", std::nullopt},
        {"org..example", std::nullopt},
        {"", std::nullopt},
        {"org.example.Editor\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto found = icons.icon(c.id);
        EXPECT_EQ(found ? std::optional(found->name) : std::nullopt, c.icon);
    }
}

} // namespace
} // namespace larkvale
