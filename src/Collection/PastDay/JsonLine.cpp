#include "Collection/PastDay/JsonLine.h"

#include "Platform/Json.h"

namespace larkvale {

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
