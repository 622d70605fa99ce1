#include "Engine/ModuleRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace larkvale::architecture {
namespace {

namespace fs = std::filesystem;

const fs::path sourceRoot{LARKVALE_SOURCE_ROOT};

std::vector<Module> builtModules() {
    std::ifstream stream(LARKVALE_MODULE_MAP);
    std::ostringstream text;
    text << stream.rdbuf();
    return parseModuleMap(text.str());
}

SourcesByModule builtSources(const std::vector<Module>& modules) {
    SourcesByModule sources;
    for (const auto& module : modules) {
        sources[module.name] = readFolder(sourceRoot / module.folder);
    }
    return sources;
}

std::string lines(const std::vector<std::string>& violations) {
    std::string text;
    for (const auto& violation : violations) {
        text += violation + '\n';
    }
    return text;
}

TEST(Architecture, EveryFolderWithSourcesIsAModule) {
    const auto modules = builtModules();
    ASSERT_GE(modules.size(), 10u) << "the module map is missing or short";
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
        if (!entry.is_directory() || readFolder(entry.path()).empty()) {
            continue;
        }
        const std::string folder = fs::relative(entry.path(), sourceRoot).string();
        EXPECT_TRUE(std::ranges::any_of(modules, [&](const Module& module) {
            return module.folder == folder;
        })) << folder;
    }
}

TEST(Architecture, EveryModuleIncludesExactlyWhatItLinks) {
    const auto modules = builtModules();
    const auto violations = includeViolations(modules, builtSources(modules));
    EXPECT_TRUE(violations.empty()) << lines(violations);
}

TEST(Architecture, NoEngineModuleHasQtOrTheDesktopInItsLinkClosure) {
    const auto modules = builtModules();
    ASSERT_TRUE(std::ranges::any_of(modules, [](const Module& m) { return m.kind == "engine"; }));
    const auto violations = closureViolations(modules);
    EXPECT_TRUE(violations.empty()) << lines(violations);
}

// This program links every object of every engine module; Qt loaded into it means one of
// them needs Qt.
TEST(Architecture, TheWholeEngineRunsWithoutQt) {
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    for (std::string line; std::getline(maps, line);) {
        EXPECT_EQ(line.find("libQt"), std::string::npos) << line;
    }
}

// A small world of two modules, so that each rule is seen to catch its crossing.
struct Crossing {
    const char* name;
    std::vector<std::string> coreLinks;
    std::vector<std::string> corePrivateLinks;
    std::vector<SourceFile> coreFiles;
    std::string expected; // empty: no violation
};

std::vector<Module> world(const Crossing& crossing) {
    return {
        {"Platform", "Platform", "engine", {}, {}, {}},
        {"PlatformQt", "Platform/Qt", "qt", {"Platform", "Qt6::Core"}, {}, {}},
        {"Core", "Core", "engine", crossing.coreLinks, crossing.corePrivateLinks, {}},
    };
}

SourcesByModule worldSources(const Crossing& crossing) {
    return {
        {"Platform", {{"Date.h", ""}}},
        {"PlatformQt", {{"QtMainQueue.h", "#include \"Platform/Date.h\"\n#include <QObject>\n"}}},
        {"Core", crossing.coreFiles},
    };
}

TEST(Architecture, RulesCatchEachKindOfCrossing) {
    const auto cases = std::to_array<Crossing>({
        {"clean", {"Platform"}, {}, {{"Event.h", "#include \"Platform/Date.h\"\n"}}, ""},
        {"a sub-folder's header through its parent",
         {"Platform"},
         {},
         {{"Event.h", "#include \"Platform/Date.h\"\n"},
          {"Event.cpp", "#include \"Platform/Qt/QtMainQueue.h\"\n"}},
         "does not link PlatformQt"},
        {"a folder that is no module",
         {},
         {},
         {{"Event.cpp", "#include \"Testing/Fake.h\"\n"}},
         "no module's header"},
        {"a header missing from its module's folder",
         {"Platform"},
         {},
         {{"Event.h", "#include \"Platform/Date.h\"\n#include \"Platform/Gone.h\"\n"}},
         "no module's header"},
        {"a header that includes a private link",
         {},
         {"Platform"},
         {{"Event.h", "#include \"Platform/Date.h\"\n"}},
         "a public header needs a public link"},
        {"a public link only sources include",
         {"Platform"},
         {},
         {{"Event.cpp", "  #  include \"Platform/Date.h\"\n"}},
         "only its sources include it"},
        {"an unused link",
         {"Platform"},
         {},
         {{"Event.h", "#include <vector>\n"}},
         "none of its files includes it"},
        {"a library it does not link",
         {},
         {},
         {{"Event.cpp", "#include <boost/json/value.hpp>\n"}},
         "does not link Boost.JSON"},
        {"a library it links",
         {},
         {"Boost::json"},
         {{"Event.cpp", "#include <boost/json.hpp>\n"}},
         ""},
        {"an unknown link", {}, {"Mystery::lib"}, {}, "neither a module nor a known library"},
        {"a source's own moc output", {}, {}, {{"Event.cpp", "#include \"Event.moc\"\n"}}, ""},
        {"moc output of another folder",
         {},
         {},
         {{"Event.cpp", "#include \"Platform/Date.moc\"\n"}},
         "no module's header"},
    });
    for (const auto& crossing : cases) {
        SCOPED_TRACE(crossing.name);
        const auto violations = includeViolations(world(crossing), worldSources(crossing));
        if (crossing.expected.empty()) {
            EXPECT_TRUE(violations.empty()) << lines(violations);
        } else {
            ASSERT_EQ(violations.size(), 1u) << lines(violations);
            EXPECT_NE(violations.front().find(crossing.expected), std::string::npos)
                << violations.front();
        }
    }
}

TEST(Architecture, ClosureRulesCatchQtTheDesktopAndTestKits) {
    const std::vector<Module> modules = {
        {"Platform", "Platform", "engine", {}, {}, {"Boost::json", "Threads::Threads"}},
        {"PlatformQt", "Platform/Qt", "qt", {}, {}, {"Platform", "Qt6::Core"}},
        {"PlatformLinux", "Platform/Linux", "adapter", {}, {}, {"Platform"}},
        {"PlatformTesting", "Platform/Testing", "testing", {}, {}, {"Platform"}},
        {"Core", "Core", "engine", {}, {}, {"Platform", "Qt6::Core"}},
        {"Storage", "Storage", "engine", {}, {}, {"Platform", "PlatformLinux"}},
        {"Sync", "Sync", "engine", {}, {}, {"Platform", "PlatformTesting"}},
        {"CoreTesting", "Core/Testing", "testing", {}, {}, {"PlatformQt"}},
    };
    const auto violations = closureViolations(modules);
    const auto expected = std::to_array<std::string>({
        "Core: has Qt in its link closure (Qt6::Core)",
        "Storage: has the adapter module PlatformLinux in its link closure",
        "Sync: links the test kit PlatformTesting",
        "CoreTesting: has the qt module PlatformQt in its link closure",
    });
    EXPECT_EQ(violations, std::vector<std::string>(expected.begin(), expected.end()));
}

TEST(Architecture, ModuleMapReadsEveryKey) {
    const auto modules = parseModuleMap("module: Core\nfolder: Core\nkind: engine\n"
                                        "links: Platform Boost::json\nprivate: \n"
                                        "closure: Platform Boost::json Threads::Threads\n\n"
                                        "module: PagesSupport\nfolder: Pages/Support\n"
                                        "kind: engine\nlinks: Core\nprivate: Algorithm\n"
                                        "closure: Core Algorithm\n");
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].links, (std::vector<std::string>{"Platform", "Boost::json"}));
    EXPECT_TRUE(modules[0].privateLinks.empty());
    EXPECT_EQ(modules[0].closure.size(), 3u);
    EXPECT_EQ(modules[1].folder, "Pages/Support");
    EXPECT_EQ(modules[1].privateLinks, std::vector<std::string>{"Algorithm"});
}

} // namespace
} // namespace larkvale::architecture
