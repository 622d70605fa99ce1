#include "OAuth/SignInCallback.h"

#include "Platform/Text.h"

#include <boost/url/parse.hpp>
#include <utility>

namespace larkvale {

std::optional<SignInCallback> SignInCallback::parse(std::string_view url, std::string_view scheme) {
    if (scheme.empty()) {
        return std::nullopt;
    }
    // "<scheme>://auth/callback" then the end, a query or a fragment: the authority is
    // exactly "auth" (no user, no port) and the path exactly "/callback".
    const std::string prefix = std::string(scheme) + "://auth/callback";
    if (!url.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view rest = url.substr(prefix.size());
    if (!rest.empty() && rest.front() != '?' && rest.front() != '#') {
        return std::nullopt;
    }

    SignInCallback callback;
    const auto parsed = boost::urls::parse_uri(url);
    if (!parsed) {
        return callback;
    }
    boost::urls::encoding_opts verbatim;
    verbatim.space_as_plus = false;
    bool seenCode = false;
    bool seenState = false;
    for (const auto& param : parsed->params(verbatim)) {
        const bool isCode = param.key == "code";
        if (!isCode && param.key != "state") {
            continue;
        }
        // Only the first item of each name counts, even when it has no value.
        if (std::exchange(isCode ? seenCode : seenState, true)) {
            continue;
        }
        // A value that decodes to bytes other than UTF-8 text ("%FF") is no value: the code
        // would otherwise go into the exchange's JSON body as invalid text.
        if (param.has_value && !param.value.empty() && Text::isValidUtf8(param.value)) {
            (isCode ? callback.code : callback.state) = param.value;
        }
    }
    return callback;
}

} // namespace larkvale
