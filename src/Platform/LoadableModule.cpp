#include "Platform/LoadableModule.h"

#include "Platform/ProgramFiles.h"

#include <dlfcn.h>
#include <string>
#include <system_error>

namespace larkvale {

namespace fs = std::filesystem;

namespace {

bool isWithin(const fs::path& path, const fs::path& folder) {
    const auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

LoadableModule::LoadError loadError(const fs::path& module, const std::string& reason) {
    return LoadableModule::LoadError("Could not load the module \u201C" + module.string() +
                                     "\u201D: " + reason);
}

} // namespace

fs::path LoadableModule::location(std::string_view fileName) {
    const fs::path program = ProgramFiles::runningProgram();
    if (program.empty()) {
        return {};
    }
    std::error_code error;
    const fs::path buildTree = fs::weakly_canonical(LARKVALE_BUILD_TREE, error);
    if (!error && isWithin(program, buildTree)) {
        return fs::path(LARKVALE_MODULE_FOLDER) / fileName;
    }
    return ProgramFiles::directory(program) / fileName;
}

void* LoadableModule::symbol(const fs::path& module, const char* entry) {
    // A bare name would send dlopen down the library search path.
    if (!module.is_absolute()) {
        throw loadError(module, "not an absolute path");
    }
    // Never closed once it serves: its code stays in use for the life of the process.
    // RTLD_NOW makes a module with missing symbols fail here rather than later, mid-call.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        throw loadError(module, reason != nullptr ? reason : "unknown error");
    }
    void* address = ::dlsym(handle, entry);
    if (address == nullptr) {
        ::dlclose(handle);
        throw loadError(module, std::string("it has no ") + entry);
    }
    return address;
}

} // namespace larkvale
