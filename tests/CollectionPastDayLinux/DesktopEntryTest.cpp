#include "Platform/DesktopEntry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

TEST(DesktopEntry, TheEntryGroupGivesNameProgramWindowClassIconAndVisibility) {
    const std::vector<std::string> german{"de_DE", "de"};
    const std::string text = "# A comment\n"
                             "[Desktop Entry]\n"
                             "Type = Application\n"
                             "Name=Text Editor\n"
                             "Name[fr]=\\sÉditeur\n"
                             "Name[de]=Editor\n"
                             "Name[de_DE]=Texteditor\n"
                             "Exec=env GTK_THEME=Adwaita:dark \"/usr/bin/text editor\" %U\n"
                             "NoDisplay=true\n"
                             "StartupWMClass=Gnome-text-editor\n"
                             "Icon=org.example.Editor\n"
                             "\n"
                             "[Desktop Action new-window]\n"
                             "Name=New Window\n"
                             "Exec=other --new-window\n"
                             "Hidden=true\n";
    const DesktopEntry entry =
        DesktopEntry::parse(text, "org.example.Editor", "/x.desktop", german);
    EXPECT_EQ(entry, (DesktopEntry{.id = "org.example.Editor",
                                   .location = "/x.desktop",
                                   .name = "Texteditor",
                                   .untranslatedName = "Text Editor",
                                   .program = "text editor",
                                   .isApplication = true,
                                   .noDisplay = true,
                                   .hidden = false,
                                   .startupWMClass = "Gnome-text-editor",
                                   .icon = "org.example.Editor"}));
    EXPECT_EQ(DesktopEntry::parse(text, "e", "/x", std::vector<std::string>{"de"}).name, "Editor");
    EXPECT_EQ(DesktopEntry::parse(text, "e", "/x", std::vector<std::string>{"fr"}).name,
              " Éditeur");
    EXPECT_EQ(DesktopEntry::parse(text, "e", "/x", {}).name, "Text Editor");

    const DesktopEntry link =
        DesktopEntry::parse("[Desktop Entry]\nType=Link\nHidden=true\nName=\xFF\n", "l", "/l", {});
    EXPECT_FALSE(link.isApplication);
    EXPECT_TRUE(link.hidden);
    EXPECT_EQ(link.name, "\uFFFD");
    // Keys before the group, or in another group only, do not count.
    EXPECT_EQ(DesktopEntry::parse("Name=Stray\n[Other]\nName=Other\n", "s", "/s", {}).name, "");
}

TEST(DesktopEntry, LocaleSuffixesGoFromTheMostToTheLeastSpecific) {
    const struct {
        Environment environment;
        std::vector<std::string> expected;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
        {{{"LANG", "sr_RS.UTF-8@latin"}}, {"sr_RS@latin", "sr_RS", "sr@latin", "sr"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "es"}}, {"es"}},
        {{{"LANG", "de_DE"}, {"LC_ALL", ""}}, {"de_DE", "de"}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LANG", "POSIX"}}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopEntry::localeSuffixes(c.environment), c.expected);
    }
}

TEST(DesktopEntry, CommandLinesSplitAsAShellWould) {
    const struct {
        std::string commandLine;
        std::vector<std::string> words;
        std::string program;
    } cases[] = {
        {"gnome-text-editor %U", {"gnome-text-editor", "%U"}, "gnome-text-editor"},
        {"'gnome-text-editor %U'", {"gnome-text-editor %U"}, "gnome-text-editor %U"},
        {"/usr/lib/firefox-esr/firefox-esr %u",
         {"/usr/lib/firefox-esr/firefox-esr", "%u"},
         "firefox-esr"},
        {"\"/opt/My App/app\" --flag", {"/opt/My App/app", "--flag"}, "app"},
        {"\"say \\\"hi\\\" \\\\ \\$x\"", {"say \"hi\" \\ $x"}, "say \"hi\" \\ $x"},
        {"a\\ b  c\td", {"a b", "c", "d"}, "a b"},
        {"''", {""}, ""},
        {"env -i A=1 B=2 /usr/bin/prog arg",
         {"env", "-i", "A=1", "B=2", "/usr/bin/prog", "arg"},
         "prog"},
        {"/usr/bin/env A=1 prog", {"/usr/bin/env", "A=1", "prog"}, "prog"},
        {"env", {"env"}, ""},
        {"", {}, ""},
        {"   ", {}, ""},
        {"'unclosed quote", {"unclosed quote"}, "unclosed quote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(commandWords(c.commandLine), c.words);
        EXPECT_EQ(programName(c.commandLine), c.program);
    }
}

} // namespace
} // namespace larkvale
