#include "Core/MinuteSignals.h"

#include "Platform/Json.h"

namespace larkvale {

void MinuteSignals::encode(JsonWriter& writer) const {
    writer.beginObject();
    if (efficiency) {
        writer.field("efficiency", *efficiency);
    }
    writer.field("efficiencyRelevance", efficiencyRelevance);
    if (distractedness) {
        writer.field("distractedness", *distractedness);
    }
    writer.endObject();
}

MinuteSignals MinuteSignals::decode(const boost::json::object& object) {
    return {Json::optionalDouble(object, "efficiency"),
            Json::requiredDouble(object, "efficiencyRelevance"),
            Json::optionalDouble(object, "distractedness")};
}

MinuteSignals MinuteSignals::scan(JsonScanner& scanner) {
    MinuteSignals signals;
    scanner.beginObject();
    if (scanner.optionalKey("efficiency")) {
        signals.efficiency = scanner.number();
    }
    scanner.key("efficiencyRelevance");
    signals.efficiencyRelevance = scanner.number();
    if (scanner.optionalKey("distractedness")) {
        signals.distractedness = scanner.number();
    }
    scanner.endObject();
    return signals;
}

} // namespace larkvale
