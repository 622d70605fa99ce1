#include "OAuth/SignInCallback.h"

#include "Platform/Text.h"

#include <algorithm>
#include <boost/url/parse.hpp>
#include <boost/url/pct_string_view.hpp>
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
    // The items are split here rather than with the parser's parameter view, whose iteration
    // never ends on an empty query followed by a fragment ("?#x").
    const std::string_view query = parsed->encoded_query();
    boost::urls::encoding_opts verbatim;
    verbatim.space_as_plus = false;
    bool seenCode = false;
    bool seenState = false;
    for (std::size_t start = 0; start <= query.size();) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view item = query.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = item.find('=');
        // The parser has checked the escapes; decoding cannot fail.
        const auto decoded = [&](std::string_view text) {
            return boost::urls::make_pct_string_view(text)->decode(verbatim);
        };
        const std::string key = decoded(item.substr(0, equals));
        const bool isCode = key == "code";
        if (!isCode && key != "state") {
            continue;
        }
        // Only the first item of each name counts, even when it has no value.
        if (std::exchange(isCode ? seenCode : seenState, true) ||
            equals == std::string_view::npos) {
            continue;
        }
        // A value that decodes to bytes other than UTF-8 text ("%FF") is no value: the code
        // would otherwise go into the exchange's JSON body as invalid text.
        std::string value = decoded(item.substr(equals + 1));
        if (!value.empty() && Text::isValidUtf8(value)) {
            (isCode ? callback.code : callback.state) = std::move(value);
        }
    }
    return callback;
}

} // namespace larkvale
