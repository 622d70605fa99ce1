#pragma once

#include "Platform/HttpTransport.h"

namespace larkvale {

/// HTTP through libcurl with the rules CurlHttpTransport describes. Only the module holds
/// it: the program reaches it through the module's entry point (CurlHttpTransport::moduleEntry).
class LibcurlTransport final : public HttpTransport {
public:
    /// Safe to call from several threads at once; each call uses its own connection.
    HttpResponse send(const HttpRequest& request) override;
};

} // namespace larkvale
