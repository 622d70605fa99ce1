#pragma once

#include <boost/url/url_view.hpp>
#include <optional>
#include <string>

namespace larkvale {

/// The host of a web page's address.
namespace WebPageHost {

/// The host, percent-decoded but otherwise as written, of an http or https address (the
/// scheme in any case); none for other schemes or an address without a host.
std::optional<std::string> host(boost::urls::url_view address);

} // namespace WebPageHost
} // namespace larkvale
