#pragma once

#include "Support/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale::Support {

/// A module path the loader must refuse, and the reason it gives after its prefix (empty:
/// the system's own words).
struct UnloadableModule {
    std::string what;
    std::filesystem::path module;
    std::string reason;
};

/// The refusals every loadable module's client reports: files made in `directory`,
/// `otherModule` (a real module without `entry`) and relative names.
inline std::vector<UnloadableModule> unloadableModules(const TemporaryDirectory& directory,
                                                       const std::filesystem::path& otherModule,
                                                       std::string_view entry,
                                                       std::string_view bareName) {
    std::ofstream(directory / "text.so") << "not a shared object\n";
    std::ofstream(directory / "empty.so");
    return {
        {"missing", directory / "absent.so", ""},
        {"not a shared object", directory / "text.so", ""},
        {"empty", directory / "empty.so", ""},
        {"a folder", directory.path(), ""},
        {"another module's entry point", otherModule, "it has no " + std::string(entry)},
        {"a bare name (the library search path)", std::string(bareName), "not an absolute path"},
        {"no name", "", "not an absolute path"},
    };
}

/// Whether `message`, after `context`, is the loader's refusal of `refused`.
inline bool isRefusalOf(std::string_view message, std::string_view context,
                        const UnloadableModule& refused) {
    const std::string prefix = std::string(context) + "Could not load the module \u201C" +
                               refused.module.string() + "\u201D: ";
    return message.starts_with(prefix) && message.size() > prefix.size() &&
           (refused.reason.empty() || message.substr(prefix.size()) == refused.reason);
}

} // namespace larkvale::Support
