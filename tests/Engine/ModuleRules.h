#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale::architecture {

/// One module as the build declares it.
struct Module {
    std::string name;
    /// Its folder under src/, which is also how its headers are included ("Pages/Support").
    std::string folder;
    /// engine, testing, qt or adapter.
    std::string kind;
    /// What its headers may include.
    std::vector<std::string> links;
    /// What only its sources may include.
    std::vector<std::string> privateLinks;
    /// Every library that ends up in a program linking it.
    std::vector<std::string> closure;
};

/// A source or header file directly in a module's folder.
struct SourceFile {
    std::string name;
    std::string text;
};

using SourcesByModule = std::map<std::string, std::vector<SourceFile>>;

/// The map the build writes: "key: values" lines, modules separated by a blank line.
std::vector<Module> parseModuleMap(std::string_view text);

/// The .h and .cpp files directly in `folder`, not in its sub-folders.
std::vector<SourceFile> readFolder(const std::filesystem::path& folder);

/// Every include of a header the module does not link, every header that includes a private
/// link, and every link its files do not need (or need only privately), one line each.
std::vector<std::string> includeViolations(const std::vector<Module>& modules,
                                           const SourcesByModule& sources);

/// Every engine module or test kit with Qt, a desktop adapter or a Qt module in its link
/// closure, and every engine module that links a test kit.
std::vector<std::string> closureViolations(const std::vector<Module>& modules);

} // namespace larkvale::architecture
