#include "Platform/CurlHttpTransport.h"

#include "Platform/LoadableModule.h"

namespace larkvale {

CurlHttpTransport::CurlHttpTransport() : CurlHttpTransport(defaultModule()) {}

CurlHttpTransport::CurlHttpTransport(std::filesystem::path module) : module_(std::move(module)) {}

std::shared_ptr<CurlHttpTransport> CurlHttpTransport::shared() {
    static const auto transport = std::make_shared<CurlHttpTransport>();
    return transport;
}

std::filesystem::path CurlHttpTransport::defaultModule() {
    return LoadableModule::location(LARKVALE_CURL_MODULE_NAME);
}

HttpTransport& CurlHttpTransport::loaded() {
    const std::lock_guard lock(mutex_);
    if (!loaded_) {
        HttpTransport* (*entry)() = nullptr;
        try {
            entry = LoadableModule::entryPoint<HttpTransport*()>(module_, moduleEntry);
        } catch (const LoadableModule::LoadError& error) {
            throw HttpTransportError(error.what());
        }
        loaded_.reset(entry());
        if (!loaded_) {
            throw HttpTransportError("The HTTP module could not set up a transport");
        }
    }
    return *loaded_;
}

HttpResponse CurlHttpTransport::send(const HttpRequest& request) {
    return loaded().send(request);
}

} // namespace larkvale
