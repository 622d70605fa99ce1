#include "Platform/CurlHttpTransport.h"

#include <cstring>
#include <dlfcn.h>
#include <string>
#include <system_error>

namespace larkvale {

namespace fs = std::filesystem;

namespace {

using ModuleEntry = HttpTransport* (*)();

bool isWithin(const fs::path& path, const fs::path& folder) {
    const auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

std::string loadFailure(const fs::path& module, const char* reason) {
    return "Could not load the HTTP module \u201C" + module.string() +
           "\u201D: " + (reason != nullptr ? reason : "unknown error");
}

} // namespace

CurlHttpTransport::CurlHttpTransport() : CurlHttpTransport(defaultModule()) {}

CurlHttpTransport::CurlHttpTransport(fs::path module) : module_(std::move(module)) {}

std::shared_ptr<CurlHttpTransport> CurlHttpTransport::shared() {
    static const auto transport = std::make_shared<CurlHttpTransport>();
    return transport;
}

fs::path CurlHttpTransport::defaultModule() {
    const fs::path built = LARKVALE_CURL_MODULE;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) {
        return {};
    }
    const fs::path buildTree = fs::weakly_canonical(LARKVALE_BUILD_TREE, error);
    if (!error && isWithin(program, buildTree)) {
        return built;
    }
    return program.parent_path() / built.filename();
}

HttpTransport& CurlHttpTransport::loaded() {
    const std::lock_guard lock(mutex_);
    if (loaded_) {
        return *loaded_;
    }
    // A relative name would send dlopen down the library search path.
    if (!module_.is_absolute()) {
        throw HttpTransportError(loadFailure(module_, "not an absolute path"));
    }
    // Never closed: the transport's code stays in use for the life of the process. RTLD_NOW
    // makes a module with missing symbols fail here rather than in the middle of a request.
    void* handle = ::dlopen(module_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        throw HttpTransportError(loadFailure(module_, ::dlerror()));
    }
    void* symbol = ::dlsym(handle, moduleEntry);
    if (symbol == nullptr) {
        ::dlclose(handle);
        throw HttpTransportError(
            loadFailure(module_, (std::string("it has no ") + moduleEntry).c_str()));
    }
    ModuleEntry entry = nullptr;
    std::memcpy(&entry, &symbol, sizeof entry); // object pointer to function pointer
    loaded_.reset(entry());
    if (!loaded_) {
        ::dlclose(handle);
        throw HttpTransportError(loadFailure(module_, "it could not set up a transport"));
    }
    return *loaded_;
}

HttpResponse CurlHttpTransport::send(const HttpRequest& request) {
    return loaded().send(request);
}

} // namespace larkvale
