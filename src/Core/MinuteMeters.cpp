#include "Core/MinuteMeters.h"

#include "Platform/Json.h"

namespace larkvale {

void MinuteMeters::encode(JsonWriter& writer) const {
    writer.beginObject();
    writer.field("lockedIn", lockedIn);
    writer.field("productivity", productivity);
    writer.field("deepInThought", deepInThought);
    if (chaos) {
        writer.field("chaos", *chaos);
    }
    writer.endObject();
}

MinuteMeters MinuteMeters::decode(const boost::json::object& object) {
    return {Json::requiredDouble(object, "lockedIn"), Json::requiredDouble(object, "productivity"),
            Json::requiredDouble(object, "deepInThought"), Json::optionalDouble(object, "chaos")};
}

MinuteMeters MinuteMeters::scan(JsonScanner& scanner) {
    MinuteMeters meters;
    scanner.beginObject();
    scanner.key("lockedIn");
    meters.lockedIn = scanner.number();
    scanner.key("productivity");
    meters.productivity = scanner.number();
    scanner.key("deepInThought");
    meters.deepInThought = scanner.number();
    if (scanner.optionalKey("chaos")) {
        meters.chaos = scanner.number();
    }
    scanner.endObject();
    return meters;
}

} // namespace larkvale
