#include "CollectionInfra/WebPageHost.h"

#include <boost/url/grammar/ci_string.hpp>

namespace larkvale::WebPageHost {

std::optional<std::string> host(boost::urls::url_view address) {
    if (!address.has_scheme()) {
        return std::nullopt;
    }
    namespace grammar = boost::urls::grammar;
    if (!grammar::ci_is_equal(address.scheme(), "http") &&
        !grammar::ci_is_equal(address.scheme(), "https")) {
        return std::nullopt;
    }
    std::string host = address.host_address();
    if (!address.has_authority() || host.empty()) {
        return std::nullopt;
    }
    return host;
}

} // namespace larkvale::WebPageHost
