#include "Collection/PastDay/LogLines.h"

#include "Platform/Json.h"

#include <algorithm>

namespace larkvale {

std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) {
            lines.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return lines;
}

std::optional<boost::json::object> jsonObject(std::string_view line) {
    try {
        boost::json::value value = Json::parse(line);
        if (auto* object = value.if_object()) {
            return std::move(*object);
        }
    } catch (const Json::DecodingError&) {
    }
    return std::nullopt;
}

} // namespace larkvale
