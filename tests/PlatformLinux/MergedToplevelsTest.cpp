#include "Platform/Linux/MergedToplevels.h"

#include <gtest/gtest.h>
#include <set>

namespace larkvale {
namespace {

// Native windows from one source, X11 ones from the other, as GNOME with Xwayland has them:
// whichever source activated last holds the focus, and a source going idle takes it away
// only when it held it. X11 processes are the X server's to tell, also when the first
// source (the accessibility bus) speaks of them.
TEST(MergedToplevels, TheLastSourceToActivateHoldsTheFocusUntilItLetsGo) {
    Toplevels native;
    Toplevels x11;
    native.update({1, "org.example.Editor", {}, "Chapter one", 100});
    native.activate(1);
    const std::set<std::int32_t> x11Processes{200, 400};
    MergedToplevels merged(native, x11,
                           [&](std::int32_t pid) { return x11Processes.contains(pid); });
    int changes = 0;
    const Connection counted = merged.toplevels().activeChanged().connect([&] { ++changes; });
    const auto activeTitle = [&]() -> std::string {
        const auto active = merged.toplevels().active();
        return active ? active->title : "(none)";
    };
    EXPECT_EQ(activeTitle(), "Chapter one") << "the source's state at the start";

    const struct {
        const char* step;
        std::function<void()> act;
        const char* active;
        int changes;
    } steps[] = {
        {"an X11 window takes the focus",
         [&] {
             x11.update({7, "Terminal", "xterm", "bash", 200});
             x11.activate(7);
         },
         "bash", 1},
        // The native window says it lost the focus after the X11 one took it.
        {"late deactivation of the native window", [&] { native.activate(std::nullopt); }, "bash",
         1},
        {"the X11 application's own word on the accessibility bus",
         [&] {
             native.update({4, "xterm", {}, "bash", 200});
             native.activate(4);
         },
         "bash", 1},
        {"a native window takes it; the X server still names the X11 window",
         [&] {
             native.update({2, "org.example.Viewer", {}, "Overview", 300});
             native.activate(2);
         },
         "Overview", 2},
        {"the X11 application says it has the focus again", [&] { native.activate(4); }, "bash", 3},
        {"the native window again", [&] { native.activate(2); }, "Overview", 4},
        {"X11 clears its active window afterwards", [&] { x11.activate(std::nullopt); }, "Overview",
         4},
        {"the accessibility bus turns to an X11 application: the native window lost it",
         [&] {
             native.update({3, "gedit", {}, "notes.txt", 400});
             native.activate(3);
         },
         "(none)", 5},
        {"the X server tells of it",
         [&] {
             x11.update({9, "Gedit", "gedit", "notes.txt", 400});
             x11.activate(9);
         },
         "notes.txt", 6},
        {"its title changes",
         [&] {
             x11.update({9, "Gedit", "gedit", "todo.txt", 400});
         },
         "todo.txt", 6},
        {"the window closes", [&] { x11.remove(9); }, "(none)", 7},
    };
    for (const auto& each : steps) {
        each.act();
        EXPECT_EQ(activeTitle(), each.active) << each.step;
        EXPECT_EQ(changes, each.changes) << each.step;
    }
    // Ids of the two sources never meet, and a closed window is gone from the list.
    std::vector<std::string> titles;
    for (const Toplevel& toplevel : merged.toplevels().all()) {
        titles.push_back(toplevel.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Chapter one", "Overview", "bash"}));
}

} // namespace
} // namespace larkvale
