#pragma once

#include "CollectionPastDay/PastDayTestSupport.h"
#include "Platform/Environment.h"
#include "Support/TemporaryDirectory.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace larkvale::DesktopFixture {

using namespace PastDayTest;

// A user data folder ("home") and two system data folders ("local", "system") under a
// temporary directory, with an empty process table ("proc").
class Desktop {
public:
    Desktop() {
        for (const char* folder :
             {"home/applications", "local/applications", "system/applications", "proc"}) {
            std::filesystem::create_directories(root_ / folder);
        }
    }

    Environment environment(const std::string& language = "de_DE.UTF-8") const {
        return {{"XDG_DATA_HOME", (root_ / "home").string()},
                {"XDG_DATA_DIRS", (root_ / "local").string() + ":" + (root_ / "system").string()},
                {"LANG", language}};
    }

    // Writes "<folder>/applications/<id>.desktop" with the entry group's lines.
    std::filesystem::path entry(const std::string& folder, const std::string& id,
                                const std::string& lines) const {
        const auto file = root_ / folder / "applications" / (id + ".desktop");
        Support::TemporaryDirectory::put(file, "[Desktop Entry]\nType=Application\n" + lines);
        return file;
    }

    // A process of this user whose first argument is `argv0`.
    void process(int pid, const std::string& argv0) const {
        const auto folder = root_ / "proc" / std::to_string(pid);
        std::filesystem::create_directories(folder);
        Support::TemporaryDirectory::put(folder / "cmdline",
                                         argv0 + std::string(1, '\0') + "--arg");
    }

    std::filesystem::path path(const std::string& relative) const { return root_ / relative; }

private:
    Support::TemporaryDirectory root_;
};

} // namespace larkvale::DesktopFixture
